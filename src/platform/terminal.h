#pragma once

#include <signal.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ending_signals.h"

namespace korval {

// The terminal's size; 0 where the terminal does not tell.
struct TerminalSize {
  int columns = 0;
  int rows = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
};

// What a wait for input ended with.
struct TerminalInput {
  // kResize: whatever the terminal shows must be drawn again, because its size changed or
  // because the program goes on after a stop (the terminal showed something else meanwhile).
  enum class Kind { kKey, kTimeout, kResize };

  Kind kind = Kind::kTimeout;
  int key = 0;  // for kKey: the key code as Console::ReadKey delivers it
};

// The only code that touches the terminal device: its modes, its bytes and its keys.
//
// On a terminal it switches to raw input (no line editing, no echo, no signal keys: Enter is 13,
// Escape 27, Ctrl-C 3) and, unless asked to keep the terminal's own output processing, raw
// output (a line feed only moves down), and puts everything back on every way out: Restore, the
// destructor, exit, and every signal whose default action ends the program. A stop asked for
// (SIGTSTP) gives the user's terminal back first; when the program goes on after any stop
// (SIGCONT), it takes the terminal again, alternate screen included, and the next wait for a
// key reports that the screen must be drawn again. On other descriptors (pipes in tests) it
// only reads and writes bytes.
//
// Keys: after an ESC byte the reader waits kEscapeWait for more. A CSI or SS3 sequence (cursor
// and function keys) is consumed whole and delivered as kNonCharacterKey; an ESC followed by
// nothing is Escape. A UTF-8 character is one key, its code point. A byte that is not UTF-8
// stands for itself (Latin-1).
class Terminal {
 public:
  static constexpr std::chrono::milliseconds kEscapeWait{30};
  static constexpr std::chrono::milliseconds kAttributesWait{250};

  enum class Output { kRaw, kProcessed };

  Terminal(int inputFd, int outputFd, Output output = Output::kRaw);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // True when the descriptors are a terminal whose modes this object changed (until Restore).
  bool ownsTerminal() const { return ownsTerminal_; }

  // Output is collected and sent by Flush; a read flushes first.
  void Write(std::string_view bytes);
  void Flush();

  // The alternate screen, which hides the user's own screen until it is left. Leaving it also
  // resets what a full-screen program may have changed: scroll region, line wrap, colours and
  // the hidden cursor.
  void EnterAlternateScreen();
  void LeaveAlternateScreen();
  bool alternateScreen() const { return alternateScreen_; }

  // Waits for one key, for at most `timeout` (forever when none is given). A change of the
  // terminal's size or the continuation after a stop ends the wait (kResize, reported once per
  // event, before any key). The end of the input (the terminal hung up) throws InputEnded.
  TerminalInput ReadInput(std::optional<std::chrono::milliseconds> timeout = std::nullopt);

  // Waits at most `timeout` for Escape and takes it (kKey); other keys typed meanwhile are
  // kept, in order, for ReadInput. What ends ReadInput's wait with kResize ends this one too.
  // The end of the input throws InputEnded.
  TerminalInput EscapeTypedWithin(std::chrono::milliseconds timeout);

  TerminalSize Size() const;

  // Waits, at most `timeout` (forever when none is given), for what ReadInput reports as
  // kResize, leaving keys typed meanwhile unread; false when the time ran out. The end of the
  // input (the terminal hung up) throws InputEnded.
  bool WaitForRedraw(std::optional<std::chrono::milliseconds> timeout = std::nullopt);

  // The terminal's primary device attributes (the reply to CSI c: the device class, then its
  // features; 4 means sixel graphics). Asked once and remembered; empty when the terminal does
  // not answer within `timeout`. Keys typed meanwhile are kept.
  const std::vector<int>& DeviceAttributes(std::chrono::milliseconds timeout = kAttributesWait);
  // Whether the terminal answers OK to the kitty graphics protocol's query (asked once and
  // remembered, with the device attributes behind it: every terminal answers those, so a
  // terminal that ignores the query costs no more than their round trip). Keys typed meanwhile
  // are kept.
  bool AnswersKittyGraphics(std::chrono::milliseconds timeout = kAttributesWait);

  // Leaves the alternate screen and puts the terminal's modes and the signal handlers back as
  // they were found. Safe to call more than once.
  void Restore();

 private:
  enum class Wait { kReady, kTimeout, kRedraw };
  using Clock = std::chrono::steady_clock;

  void InstallSignalHandlers();
  // Waits until input bytes are there, the deadline passes or (with wakeForRedraw) the screen
  // must be drawn again.
  Wait WaitForBytes(std::optional<Clock::time_point> deadline, bool wakeForRedraw);
  // Reads what is there into the input buffer; throws InputEnded at the end of the input.
  void FillInput();
  // Waits for input bytes and reads them; nullopt when it did, else what ended the wait
  // instead (kTimeout or kResize).
  std::optional<TerminalInput> AwaitInput(std::optional<Clock::time_point> deadline);
  // The next input byte, waiting at most kEscapeWait for it; it stays in the buffer.
  std::optional<unsigned char> PeekSoon();
  unsigned char Take();
  // One key from the buffer; nullopt for a terminal report that is no key.
  std::optional<int> DecodeKey();
  std::optional<int> DecodeEscape();
  int DecodeUtf8(unsigned char lead);
  // Removes a device attributes reply from the input buffer, if a whole one is there.
  std::optional<std::vector<int>> TakeAttributesReply();
  // Removes a reply to the kitty graphics query from the input buffer, if a whole one is
  // there; true when it says OK.
  std::optional<bool> TakeKittyReply();
  // Sends the kitty graphics query (with askKitty) and asks for the device attributes; waits
  // for their reply.
  void AskTerminal(bool askKitty, std::chrono::milliseconds timeout);
  // After ESC _: the rest of an application program command (a late reply), up to its ESC \.
  void SkipCommandString();

  int inputFd_;
  int outputFd_;
  bool ownsTerminal_ = false;
  bool alternateScreen_ = false;
  std::string output_;
  std::string input_;
  std::deque<int> typedAhead_;  // keys read while waiting for Escape
  std::optional<std::vector<int>> attributes_;
  std::optional<bool> kittyGraphics_;
  std::optional<EndingSignalCleanup> endingCleanup_;  // while the terminal is owned
  std::vector<struct sigaction> previousActions_;     // of kTerminalSignals, in order
};

}  // namespace korval
