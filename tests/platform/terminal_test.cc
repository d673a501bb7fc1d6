/*
 * Tests how Terminal turns typed bytes into keys, how it reads replies to its queries apart from
 * the keys typed around them, when its buffered output reaches the display, and what owning a real
 * terminal changes and then puts back. The first tests use a PipeTerminal helper: bytes are typed
 * into it, and Keys() and Displayed() show what the Terminal read and wrote. The PseudoTerminal
 * tests open a pty in this process and compare its termios modes and signal handlers before,
 * during and after a Terminal's lifetime.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/presenter_choice.h"
#include "support/pipe_terminal.h"
#include "ui/console.h"
#include "ui/failures.h"

namespace korval {
namespace {

using std::chrono::milliseconds;

TEST(Terminal, KeysFromTheirBytes) {
  // Every cursor or function key sequence, however long, is expected to yield exactly one
  // kNonCharacterKey and never its bytes as separate keys.
  constexpr int kNone = kNonCharacterKey;
  struct Case {
    const char* bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"\r", {kEnterKey}},
      {"\x1b", {kEscapeKey}},
      {"\x03", {kCtrlCKey}},
      {"\x7f\x08", {kDeleteKey, kBackspaceKey}},
      {"a1 ", {'a', '1', ' '}},
      // Cursor and function keys in their CSI and SS3 forms, short and long.
      {"\x1b[A", {kNone}},
      {"\x1bOP", {kNone}},
      {"\x1b[15~", {kNone}},
      {"\x1b[1;5A", {kNone}},
      {"\x1b[24;2~", {kNone}},
      {"\x1bO1;2Q", {kNone}},
      {"\x1b[[B", {kNone}},  // the Linux console's F2
      // Keys right after a sequence stay keys; an ESC not followed by [ or O is Escape.
      {"\x1b[A1\r", {kNone, '1', kEnterKey}},
      {"\x1b\x1b", {kEscapeKey, kEscapeKey}},
      {"\x1b\x1b[B", {kEscapeKey, kNone}},
      {"\x1bx", {kEscapeKey, 'x'}},
      // One UTF-8 character is one key, its code point; a form that is not UTF-8's own (too
      // long, a surrogate) is no character.
      {"\xc3\xa9", {0xE9}},
      {"\xc2\xb5x", {0xB5, 'x'}},
      {"\xe2\x82\xac", {0x20AC}},
      {"\xe6\x95\xb0", {0x6570}},
      {"\xf0\x9f\x98\x80", {0x1F600}},
      {"\xe0\x81\x81", {kNone}},
      {"\xed\xa0\x80", {kNone}},
      // Bytes that are not UTF-8 stand for themselves.
      {"\xe9x", {0xE9, 'x'}},
      {"\x80", {0x80}},
      // A device attributes reply that arrives late is not a key, nor a graphics reply.
      {"\x1b[?62;4c5", {'5'}},
      {"\x1b_Gi=31;OK\x1b\\5", {'5'}},
  };
  // A fresh PipeTerminal for each case, so an unfinished sequence or unread reply left by one case
  // cannot change the keys of the next.
  for (const Case& c : cases) {
    PipeTerminal pipe;
    pipe.Type(c.bytes);
    EXPECT_EQ(pipe.Keys(), c.keys) << "bytes " << ::testing::PrintToString(std::string(c.bytes));
  }
}

// The order matters: the '6' typed before the hang-up is still read, and only the read after it
// throws InputEnded.
TEST(Terminal, EndOfInputEndsTheSessionAfterTheKeysTyped) {
  PipeTerminal pipe;
  pipe.Type("6");
  pipe.HangUp();
  EXPECT_EQ(pipe.terminal().ReadInput().key, '6');
  EXPECT_THROW(pipe.terminal().ReadInput(), InputEnded);
}

// The 10 ms wait times out although four keys are waiting, which shows that it skips over them;
// Keys() later returns them in their typed order, followed by the 'd' typed afterwards.
TEST(Terminal, WaitForEscapeKeepsTheOtherKeysForLater) {
  PipeTerminal pipe;
  pipe.Type("ab\x1b[Ac");
  EXPECT_EQ(pipe.terminal().EscapeTypedWithin(milliseconds(10)).kind,
            TerminalInput::Kind::kTimeout);
  pipe.Type("\x1b");
  const TerminalInput escape = pipe.terminal().EscapeTypedWithin(milliseconds(5000));
  EXPECT_EQ(escape.kind, TerminalInput::Kind::kKey);
  EXPECT_EQ(escape.key, kEscapeKey);
  pipe.Type("d");
  EXPECT_EQ(pipe.Keys(), (std::vector<int>{'a', 'b', kNonCharacterKey, 'c', 'd'}));
}

// The '7' typed ahead of the reply stays a key, and "\x1b[?64;4;22c" is parsed into {64, 4, 22}.
// The second call writes nothing, so the answer from the first call is reused.
TEST(Terminal, DeviceAttributesAskedOnceAndKeysTypedMeanwhileKept) {
  PipeTerminal pipe;
  pipe.Type("7\x1b[?64;4;22c");
  EXPECT_EQ(pipe.terminal().DeviceAttributes(milliseconds(5000)), (std::vector<int>{64, 4, 22}));
  EXPECT_EQ(pipe.Displayed(), "\x1b[c");
  EXPECT_EQ(pipe.Keys(), (std::vector<int>{'7'}));
  pipe.terminal().DeviceAttributes();
  EXPECT_EQ(pipe.Displayed(), "");
}

// What real terminals answered to the kitty graphics query followed by CSI c, as recorded from
// them, and the presenter each then gets.
TEST(Terminal, PictureSupportFromRecordedReplies) {
  // Each recorded reply, together with the kitty answer and the presenter expected for it.
  struct Case {
    const char* terminal;
    const char* reply;
    bool kitty;
    PresenterKind presenter;
  };
  const Case cases[] = {
      {"kitty 0.26.5", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, PresenterKind::kKitty},
      {"xterm 379 -ti vt340", "\x1b[?63;1;2;4;6;9;15;16;22;28c", false, PresenterKind::kSixel},
      {"xterm 379", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false, PresenterKind::kCells},
      {"libvterm", "\x1b[?1;2c", false, PresenterKind::kCells},
      {"a terminal that refuses the query", "\x1b_Gi=31;EINVAL:unsupported\x1b\\\x1b[?62;c", false,
       PresenterKind::kCells},
  };
  // With sixel available, the cases expect kSixel only for the reply whose attributes include 4; a
  // reply from a terminal that answers kitty graphics gets kKitty instead.
  const PresenterLibraries libraries{true, false};  // sixel, no window
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    PipeTerminal pipe;
    pipe.Type(std::string("7") + c.reply);
    EXPECT_EQ(pipe.terminal().AnswersKittyGraphics(milliseconds(5000)), c.kitty);
    // The first call sends both queries, the graphics query (id 31) followed by CSI c, in a single
    // write.
    EXPECT_EQ(pipe.Displayed(), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c");
    // The attributes come from the reply already read, because nothing more is displayed after
    // this call.
    const TerminalReplies replies{pipe.terminal().DeviceAttributes(), c.kitty};
    EXPECT_EQ(ChoosePresenter(PresenterEnvironment{}, replies, libraries), c.presenter);
    // Asked once; the key typed before the reply is kept.
    pipe.terminal().AnswersKittyGraphics();
    EXPECT_EQ(pipe.Displayed(), "");
    EXPECT_EQ(pipe.Keys(), (std::vector<int>{'7'}));
  }
}

// When nothing answers, the wait ends after 10 ms with an empty list instead of an exception.
TEST(Terminal, DeviceAttributesOfASilentTerminalAreEmpty) {
  PipeTerminal pipe;
  EXPECT_TRUE(pipe.terminal().DeviceAttributes(milliseconds(10)).empty());
}

// Write only buffers its text; a read flushes it, even one with a zero timeout.
// EnterAlternateScreen is shown at once, and Restore sends in turn: reset the scroll region,
// autowrap on, plain attributes, cursor shown, and leave the alternate screen.
TEST(Terminal, OutputWaitsForFlushOrARead) {
  PipeTerminal pipe;
  pipe.terminal().Write("text");
  EXPECT_EQ(pipe.Displayed(), "");
  pipe.terminal().ReadInput(milliseconds(0));
  EXPECT_EQ(pipe.Displayed(), "text");
  pipe.terminal().EnterAlternateScreen();
  EXPECT_EQ(pipe.Displayed(), "\x1b[?1049h");
  pipe.terminal().Restore();
  EXPECT_EQ(pipe.Displayed(), "\x1b[r\x1b[?7h\x1b[0m\x1b[?25h\x1b[?1049l");
  EXPECT_FALSE(pipe.terminal().ownsTerminal());
}

// A Terminal on a real pseudo-terminal, in this process.
class PseudoTerminal : public ::testing::Test {
 protected:
  // 132 x 43 with pixel sizes, so the values Size() reports can only have come from this pty. The
  // handlers are recorded before any Terminal exists so that later checks can compare against
  // them.
  void SetUp() override {
    winsize size{};
    size.ws_col = 132;
    size.ws_row = 43;
    size.ws_xpixel = 1188;
    size.ws_ypixel = 860;
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    ASSERT_EQ(::tcgetattr(slave_, &original_), 0);
    for (int signal : {SIGTERM, SIGSEGV, SIGWINCH}) originalHandlers_.push_back(HandlerOf(signal));
  }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
  }
  // Reads the slave's current modes; if tcgetattr fails, the result stays zeroed.
  termios Modes() const {
    termios modes{};
    ::tcgetattr(slave_, &modes);
    return modes;
  }
  // Polling with a zero timeout takes everything the master holds right now without ever blocking.
  std::string Displayed() {
    std::string out;
    pollfd fd{master_, POLLIN, 0};
    char buffer[1024];
    while (::poll(&fd, 1, 0) > 0) {
      const ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count <= 0) break;
      out.append(buffer, static_cast<std::size_t>(count));
    }
    return out;
  }
  // Passing a null new action only reads the handler; it changes nothing.
  static void (*HandlerOf(int signal))(int) {
    struct sigaction action {};
    ::sigaction(signal, nullptr, &action);
    return action.sa_handler;
  }

  int master_ = -1;
  int slave_ = -1;
  termios original_{};
  std::vector<void (*)(int)> originalHandlers_;  // of SIGTERM, SIGSEGV, SIGWINCH
};

// Inside this block the Terminal owns the pty: canonical input, echo, signal keys, flow control
// and output processing are all off, and SIGTERM and SIGSEGV have new handlers.
TEST_F(PseudoTerminal, RawModesWhileOwnedAndEverythingBackAfter) {
  {
    Terminal terminal(slave_, slave_);
    ASSERT_TRUE(terminal.ownsTerminal());
    const termios raw = Modes();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_NE(HandlerOf(SIGTERM), originalHandlers_[0]);
    EXPECT_NE(HandlerOf(SIGSEGV), originalHandlers_[1]);

    const TerminalSize size = terminal.Size();
    EXPECT_EQ(size.columns, 132);
    EXPECT_EQ(size.rows, 43);
    EXPECT_EQ(size.pixelWidth, 1188);
    EXPECT_EQ(size.pixelHeight, 860);

    // Only one Terminal can own the terminal.
    EXPECT_THROW(Terminal(slave_, slave_), std::logic_error);

    terminal.EnterAlternateScreen();
    EXPECT_EQ(Displayed(), "\x1b[?1049h");
    // Enter and Ctrl-C arrive unchanged.
    ASSERT_EQ(::write(master_, "\r\x03", 2), 2);
    // With ISIG and ICRNL off, Enter arrives as kEnterKey and Ctrl-C as a key, not as a newline or
    // a signal.
    EXPECT_EQ(terminal.ReadInput(milliseconds(5000)).key, kEnterKey);
    EXPECT_EQ(terminal.ReadInput(milliseconds(5000)).key, kCtrlCKey);
  }
  // The destructor has put back every flag and all three handlers, and has written the same
  // restore sequence that Restore writes.
  const termios restored = Modes();
  EXPECT_EQ(restored.c_lflag, original_.c_lflag);
  EXPECT_EQ(restored.c_iflag, original_.c_iflag);
  EXPECT_EQ(restored.c_oflag, original_.c_oflag);
  EXPECT_EQ(HandlerOf(SIGTERM), originalHandlers_[0]);
  EXPECT_EQ(HandlerOf(SIGSEGV), originalHandlers_[1]);
  EXPECT_EQ(HandlerOf(SIGWINCH), originalHandlers_[2]);
  EXPECT_EQ(Displayed(), "\x1b[r\x1b[?7h\x1b[0m\x1b[?25h\x1b[?1049l");
}

// SIGWINCH is raised before the read. The first read reports kResize and the second times out, so
// one size change ends one wait only.
TEST_F(PseudoTerminal, SizeChangeEndsTheWaitOnce) {
  Terminal terminal(slave_, slave_);
  ::raise(SIGWINCH);
  EXPECT_EQ(terminal.ReadInput(milliseconds(5000)).kind, TerminalInput::Kind::kResize);
  EXPECT_EQ(terminal.ReadInput(milliseconds(10)).kind, TerminalInput::Kind::kTimeout);
}

// A SIGHUP already set to ignore is left ignored while the Terminal exists and after it, while
// SIGTERM is still taken over; the earlier SIGHUP action is restored at the end.
TEST_F(PseudoTerminal, IgnoredSignalsStayIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ::sigaction(SIGHUP, &ignore, &previous);
  {
    Terminal terminal(slave_, slave_);
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_NE(HandlerOf(SIGTERM), originalHandlers_[0]);
  }
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  ::sigaction(SIGHUP, &previous, nullptr);
}

}  // namespace
}  // namespace korval
