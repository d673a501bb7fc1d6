#include "platform/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "ui/console.h"
#include "ui/failures.h"

namespace korval {
namespace {

constexpr std::string_view kEnterAlternate = "\x1b[?1049h";
// Full scroll region, line wrap on, plain colours, cursor shown, then the user's own screen.
constexpr std::string_view kLeaveAlternate = "\x1b[r\x1b[?7h\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr std::string_view kAskAttributes = "\x1b[c";
// The kitty graphics protocol's query: a 1 x 1 RGB image (id 31) to be checked, not stored.
constexpr std::string_view kAskKittyGraphics = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view kKittyReplyStart = "\x1b_Gi=31;";
constexpr std::string_view kStringTerminator = "\x1b\\";
constexpr std::size_t kFlushThreshold = 16384;

// The signals the terminal handles itself, besides the ending ones (see EndingSignalCleanup):
// a stop asked for, the continuation after any stop, and a change of size.
constexpr int kTerminalSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

// A signal handler (and an atexit function) cannot reach a Terminal object, so the little they
// need to put the terminal back, and to take it again after a stop, lives here: the settings
// found at the start and the program's own, the descriptors and whether the program shows the
// alternate screen. At most one Terminal owns the terminal at a time.
struct SavedTerminal {
  volatile std::sig_atomic_t owned = 0;
  volatile std::sig_atomic_t alternateScreen = 0;
  int inputFd = -1;
  int outputFd = -1;
  termios found{};
  termios program{};
};
SavedTerminal savedTerminal;
// Set when what the terminal shows must be drawn again: its size changed (SIGWINCH) or the
// program went on after a stop (SIGCONT). Taken by the next wait for a key.
volatile std::sig_atomic_t redrawWanted = 0;

// Async-signal-safe, as everything down to StopWithTerminalBack: write(2), tcsetattr(3),
// sigaction(2), sigprocmask(2), sigpending(2) and raise(3) only.
void WriteNow(std::string_view bytes) {
  const ssize_t written = ::write(savedTerminal.outputFd, bytes.data(), bytes.size());
  static_cast<void>(written);  // nothing more can be done about a terminal that is gone
}

// The user's screen and modes, leaving the record as it is, so that the terminal can be taken
// again.
void LeaveTerminal() {
  if (savedTerminal.alternateScreen != 0) WriteNow(kLeaveAlternate);
  ::tcsetattr(savedTerminal.inputFd, TCSANOW, &savedTerminal.found);
}

void TakeTerminalAgain() {
  ::tcsetattr(savedTerminal.inputFd, TCSANOW, &savedTerminal.program);
  if (savedTerminal.alternateScreen != 0) WriteNow(kEnterAlternate);
  redrawWanted = 1;
}

// For the end of the program: at exit and before an ending signal takes effect.
void PutTerminalBack() {
  if (savedTerminal.owned == 0) return;
  LeaveTerminal();
  savedTerminal.alternateScreen = 0;
  savedTerminal.owned = 0;
}

// SIGTSTP: the user's terminal back, then the stop the signal asks for.
void StopWithTerminalBack(int) {
  const int savedErrno = errno;
  if (savedTerminal.owned != 0) LeaveTerminal();
  // The default action stops the program: raised with the signal let through, it stops here.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  struct sigaction handler {};
  ::sigaction(SIGTSTP, &stop, &handler);
  sigset_t stopSignal;
  ::sigemptyset(&stopSignal);
  ::sigaddset(&stopSignal, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stopSignal, nullptr);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_BLOCK, &stopSignal, nullptr);
  ::sigaction(SIGTSTP, &handler, nullptr);
  // After the stop, the continuation's handler (held back while this one runs) takes the
  // terminal again. Without one the program was not stopped (the kernel does not stop an
  // orphaned process group): it takes it again now.
  sigset_t pending;
  ::sigpending(&pending);
  if (::sigismember(&pending, SIGCONT) == 0 && savedTerminal.owned != 0) TakeTerminalAgain();
  errno = savedErrno;
}

// SIGCONT, whatever stopped the program: a shell puts its own modes back meanwhile.
void ResumeWithTerminal(int) {
  const int savedErrno = errno;
  if (savedTerminal.owned != 0) TakeTerminalAgain();
  errno = savedErrno;
}

void NoteResize(int) {
  redrawWanted = 1;
}

// Blocks SIGWINCH and SIGCONT for its lifetime, so that a redraw wanted between the check of
// the flag and the wait cannot be missed: the wait lets them through atomically (ppoll).
class RedrawSignalsBlock {
 public:
  RedrawSignalsBlock() {
    sigset_t redraw;
    ::sigemptyset(&redraw);
    ::sigaddset(&redraw, SIGWINCH);
    ::sigaddset(&redraw, SIGCONT);
    ::sigprocmask(SIG_BLOCK, &redraw, &previous_);
    duringWait_ = previous_;
    ::sigdelset(&duringWait_, SIGWINCH);
    ::sigdelset(&duringWait_, SIGCONT);
  }
  ~RedrawSignalsBlock() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  RedrawSignalsBlock(const RedrawSignalsBlock&) = delete;
  RedrawSignalsBlock& operator=(const RedrawSignalsBlock&) = delete;

  const sigset_t* duringWait() const { return &duringWait_; }

 private:
  sigset_t previous_;
  sigset_t duringWait_;
};

timespec ToTimespec(std::chrono::nanoseconds duration) {
  return {static_cast<time_t>(duration.count() / 1'000'000'000),
          static_cast<long>(duration.count() % 1'000'000'000)};
}

}  // namespace

Terminal::Terminal(int inputFd, int outputFd, Output output)
    : inputFd_(inputFd), outputFd_(outputFd) {
  termios found{};
  if (::isatty(inputFd) == 0 || ::tcgetattr(inputFd, &found) != 0) return;
  if (savedTerminal.owned != 0) throw std::logic_error("the terminal is already in use");
  static const bool restoredAtExit = std::atexit(PutTerminalBack) == 0;
  static_cast<void>(restoredAtExit);

  termios raw = found;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON);
  if (output == Output::kRaw) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  savedTerminal.found = found;
  savedTerminal.program = raw;
  savedTerminal.inputFd = inputFd;
  savedTerminal.outputFd = outputFd;
  savedTerminal.alternateScreen = 0;
  // The handlers must see the settings complete once they see `owned`.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  savedTerminal.owned = 1;
  ownsTerminal_ = true;
  InstallSignalHandlers();
  if (::tcsetattr(inputFd, TCSADRAIN, &raw) != 0) {
    const int error = errno;
    Restore();
    throw std::system_error(error, std::generic_category(), "setting the terminal's modes");
  }
}

Terminal::~Terminal() {
  Restore();
}

void Terminal::InstallSignalHandlers() {
  endingCleanup_.emplace(PutTerminalBack);
  struct sigaction action {};
  ::sigemptyset(&action.sa_mask);
  for (const int signal : kTerminalSignals) ::sigaddset(&action.sa_mask, signal);
  previousActions_.resize(std::size(kTerminalSignals));
  for (std::size_t i = 0; i < std::size(kTerminalSignals); ++i) {
    const int signal = kTerminalSignals[i];
    action.sa_handler = signal == SIGTSTP   ? StopWithTerminalBack
                        : signal == SIGCONT ? ResumeWithTerminal
                                            : NoteResize;
    ::sigaction(signal, &action, &previousActions_[i]);
    // A stop the program was started to ignore stays ignored.
    if (previousActions_[i].sa_handler == SIG_IGN) {
      ::sigaction(signal, &previousActions_[i], nullptr);
    }
  }
}

void Terminal::Restore() {
  LeaveAlternateScreen();
  Flush();
  if (!ownsTerminal_) return;
  ::tcsetattr(inputFd_, TCSADRAIN, &savedTerminal.found);
  savedTerminal.owned = 0;
  for (std::size_t i = 0; i < std::size(kTerminalSignals); ++i) {
    ::sigaction(kTerminalSignals[i], &previousActions_[i], nullptr);
  }
  endingCleanup_.reset();
  ownsTerminal_ = false;
}

void Terminal::Write(std::string_view bytes) {
  output_ += bytes;
  if (output_.size() >= kFlushThreshold) Flush();
}

void Terminal::Flush() {
  std::string_view rest = output_;
  while (!rest.empty()) {
    const ssize_t written = ::write(outputFd_, rest.data(), rest.size());
    if (written > 0) {
      rest.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      pollfd fd{outputFd_, POLLOUT, 0};
      ::poll(&fd, 1, -1);
    } else {
      break;  // the terminal is gone: nobody is left to read the text
    }
  }
  output_.clear();
}

void Terminal::EnterAlternateScreen() {
  if (alternateScreen_) return;
  alternateScreen_ = true;
  if (ownsTerminal_) savedTerminal.alternateScreen = 1;
  Write(kEnterAlternate);
  Flush();
}

void Terminal::LeaveAlternateScreen() {
  if (!alternateScreen_) return;
  Write(kLeaveAlternate);
  Flush();
  alternateScreen_ = false;
  if (ownsTerminal_) savedTerminal.alternateScreen = 0;
}

TerminalSize Terminal::Size() const {
  winsize size{};
  if (::ioctl(outputFd_, TIOCGWINSZ, &size) != 0 && ::ioctl(inputFd_, TIOCGWINSZ, &size) != 0) {
    return {};
  }
  return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

bool Terminal::WaitForRedraw(std::optional<std::chrono::milliseconds> timeout) {
  Flush();
  const RedrawSignalsBlock block;
  const timespec limit = ToTimespec(timeout.value_or(std::chrono::milliseconds(0)));
  for (;;) {
    if (redrawWanted != 0) {
      redrawWanted = 0;
      return true;
    }
    // No events asked for: only a hang-up (or an error) of the input ends the wait early.
    pollfd fd{inputFd_, 0, 0};
    const int ready = ::ppoll(&fd, 1, timeout ? &limit : nullptr, block.duringWait());
    if (ready > 0) throw InputEnded();
    if (ready == 0) return false;
    if (errno != EINTR) {
      throw std::system_error(errno, std::generic_category(), "waiting for a size change");
    }
  }
}

Terminal::Wait Terminal::WaitForBytes(std::optional<Clock::time_point> deadline,
                                      bool wakeForRedraw) {
  const RedrawSignalsBlock block;
  for (;;) {
    if (wakeForRedraw && redrawWanted != 0) {
      redrawWanted = 0;
      return Wait::kRedraw;
    }
    // Even a deadline that has passed looks once at what is there.
    timespec limit{};
    if (deadline) {
      limit = ToTimespec(
          std::max(std::chrono::nanoseconds(0),
                   std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - Clock::now())));
    }
    pollfd fd{inputFd_, POLLIN, 0};
    const int ready = ::ppoll(&fd, 1, deadline ? &limit : nullptr, block.duringWait());
    if (ready > 0) return Wait::kReady;
    if (ready == 0 && deadline && Clock::now() >= *deadline) return Wait::kTimeout;
    if (ready < 0 && errno != EINTR) {
      throw std::system_error(errno, std::generic_category(), "waiting for a key");
    }
  }
}

void Terminal::FillInput() {
  char buffer[256];
  const ssize_t count = ::read(inputFd_, buffer, sizeof buffer);
  if (count > 0) {
    input_.append(buffer, static_cast<std::size_t>(count));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    throw InputEnded();
  }
}

std::optional<unsigned char> Terminal::PeekSoon() {
  if (input_.empty()) {
    const auto deadline = Clock::now() + kEscapeWait;
    while (input_.empty() && WaitForBytes(deadline, false) == Wait::kReady) FillInput();
  }
  if (input_.empty()) return std::nullopt;
  return static_cast<unsigned char>(input_.front());
}

unsigned char Terminal::Take() {
  const auto byte = static_cast<unsigned char>(input_.front());
  input_.erase(0, 1);
  return byte;
}

TerminalInput Terminal::ReadInput(std::optional<std::chrono::milliseconds> timeout) {
  Flush();
  if (redrawWanted != 0) {
    redrawWanted = 0;
    return {TerminalInput::Kind::kResize, 0};
  }
  if (!typedAhead_.empty()) {
    const int key = typedAhead_.front();
    typedAhead_.pop_front();
    return {TerminalInput::Kind::kKey, key};
  }
  std::optional<Clock::time_point> deadline;
  if (timeout) deadline = Clock::now() + *timeout;
  for (;;) {
    while (input_.empty()) {
      if (const auto ended = AwaitInput(deadline)) return *ended;
    }
    if (const auto key = DecodeKey()) return {TerminalInput::Kind::kKey, *key};
  }
}

TerminalInput Terminal::EscapeTypedWithin(std::chrono::milliseconds timeout) {
  Flush();
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    while (!input_.empty()) {
      const std::optional<int> key = DecodeKey();
      if (key == kEscapeKey) return {TerminalInput::Kind::kKey, kEscapeKey};
      if (key) typedAhead_.push_back(*key);
    }
    if (const auto ended = AwaitInput(deadline)) return *ended;
  }
}

std::optional<TerminalInput> Terminal::AwaitInput(std::optional<Clock::time_point> deadline) {
  switch (WaitForBytes(deadline, true)) {
    case Wait::kTimeout:
      return TerminalInput{TerminalInput::Kind::kTimeout, 0};
    case Wait::kRedraw:
      return TerminalInput{TerminalInput::Kind::kResize, 0};
    case Wait::kReady:
      FillInput();
      break;
  }
  return std::nullopt;
}

std::optional<int> Terminal::DecodeKey() {
  const unsigned char byte = Take();
  if (byte == kEscapeKey) return DecodeEscape();
  if (byte < 0x80) return byte;
  return DecodeUtf8(byte);
}

void Terminal::SkipCommandString() {
  for (bool escape = false;;) {
    const auto byte = PeekSoon();
    if (!byte) return;
    Take();
    if (escape && *byte == '\\') return;
    escape = *byte == kEscapeKey;
  }
}

std::optional<int> Terminal::DecodeEscape() {
  const auto introducer = PeekSoon();
  // A reply to a graphics query that came too late for AnswersKittyGraphics is no key.
  if (introducer == '_') {
    Take();
    SkipCommandString();
    return std::nullopt;
  }
  if (!introducer || (*introducer != '[' && *introducer != 'O')) return kEscapeKey;
  Take();
  const bool csi = *introducer == '[';
  // The Linux console's F1..F5: ESC [ [ A..E.
  if (csi && PeekSoon() == '[') {
    Take();
    if (PeekSoon()) Take();
    return kNonCharacterKey;
  }
  // Parameter and intermediate bytes, then one final byte. A byte that cannot belong to the
  // sequence ends it and stays for the next key.
  bool privateParameters = false;
  for (bool first = true;; first = false) {
    const auto byte = PeekSoon();
    if (!byte || *byte < 0x20 || *byte > 0x7E) return kNonCharacterKey;
    Take();
    if (*byte <= 0x3F) {
      privateParameters = privateParameters || (first && *byte == '?');
      continue;
    }
    // A device attributes reply that came too late for DeviceAttributes is no key.
    if (csi && privateParameters && *byte == 'c') return std::nullopt;
    return kNonCharacterKey;
  }
}

int Terminal::DecodeUtf8(unsigned char lead) {
  const int extra = lead >= 0xF0 && lead <= 0xF4   ? 3
                    : lead >= 0xE0 && lead <= 0xEF ? 2
                    : lead >= 0xC2 && lead <= 0xDF ? 1
                                                   : 0;
  if (extra == 0) return lead;
  auto code = static_cast<char32_t>(lead & (0x3F >> extra));
  for (int k = 0; k < extra; ++k) {
    const auto next = PeekSoon();
    if (!next || (*next & 0xC0) != 0x80) return k == 0 ? lead : kNonCharacterKey;
    code = (code << 6) | (Take() & 0x3Fu);
  }
  // The shortest form only, and no UTF-16 surrogate or code beyond Unicode.
  constexpr char32_t kLeastCode[] = {0, 0x80, 0x800, 0x10000};
  const bool valid =
      code >= kLeastCode[extra] && (code < 0xD800 || code > 0xDFFF) && code <= 0x10FFFF;
  return valid ? static_cast<int>(code) : kNonCharacterKey;
}

std::optional<std::vector<int>> Terminal::TakeAttributesReply() {
  for (std::size_t start = input_.find("\x1b[?"); start != std::string::npos;
       start = input_.find("\x1b[?", start + 1)) {
    std::vector<int> values;
    int value = 0;
    for (std::size_t i = start + 3; i < input_.size(); ++i) {
      const char c = input_[i];
      if (c >= '0' && c <= '9') {
        if (value < 100000) value = value * 10 + (c - '0');
      } else if (c == ';' || c == 'c') {
        values.push_back(value);
        value = 0;
        if (c == 'c') {
          input_.erase(start, i + 1 - start);
          return values;
        }
      } else {
        break;  // some other report
      }
    }
  }
  return std::nullopt;
}

std::optional<bool> Terminal::TakeKittyReply() {
  const std::size_t start = input_.find(kKittyReplyStart);
  if (start == std::string::npos) return std::nullopt;
  const std::size_t end = input_.find(kStringTerminator, start);
  if (end == std::string::npos) return std::nullopt;
  const std::size_t message = start + kKittyReplyStart.size();
  const bool ok = input_.compare(message, end - message, "OK") == 0;
  input_.erase(start, end + kStringTerminator.size() - start);
  return ok;
}

void Terminal::AskTerminal(bool askKitty, std::chrono::milliseconds timeout) {
  if (askKitty) Write(kAskKittyGraphics);
  Write(kAskAttributes);
  Flush();
  bool kitty = false;
  std::optional<std::vector<int>> attributes;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (const auto reply = TakeKittyReply()) kitty = kitty || *reply;
    if ((attributes = TakeAttributesReply())) break;
    if (WaitForBytes(deadline, false) != Wait::kReady) break;
    FillInput();
  }
  if (!attributes_) attributes_ = attributes.value_or(std::vector<int>{});
  if (askKitty) kittyGraphics_ = kitty;
}

const std::vector<int>& Terminal::DeviceAttributes(std::chrono::milliseconds timeout) {
  if (!attributes_) AskTerminal(false, timeout);
  return *attributes_;
}

bool Terminal::AnswersKittyGraphics(std::chrono::milliseconds timeout) {
  if (!kittyGraphics_) AskTerminal(true, timeout);
  return *kittyGraphics_;
}

}  // namespace korval
