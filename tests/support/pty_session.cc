/*
 * Starts the program under test in a pseudo-terminal or with piped standard streams, and watches
 * it until it ends or a time limit passes. ExecPlan builds argv and the environment before fork,
 * so the child only redirects descriptors and calls Exec. PtySession reads the master side into a
 * VirtualTerminal, writes the emulator's replies back, and records the end once waitpid reaps the
 * child; every wait first drains pending output. RunCollecting reads a pipe that carries standard
 * error and, unless redirected, standard output until end of file or the deadline, then reaps or
 * kills the child.
 */
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <system_error>

extern char** environ;

namespace korval {
namespace {

using Clock = std::chrono::steady_clock;

// errno is read when the exception is built, so call this right after the failing system call.
[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Everything exec needs, prepared before fork so that the child only makes system calls.
class ExecPlan {
 public:
  // Variables named in environment or unsetEnvironment are dropped from the inherited list, and
  // the launch's own settings are appended. Example: inherited TERM=dumb plus a launch setting
  // TERM=xterm gives only TERM=xterm.
  explicit ExecPlan(const ProgramLaunch& launch)
      : directory_(launch.workingDirectory), limits_(launch.limits) {
    arguments_.push_back(launch.program);
    for (const std::string& argument : launch.arguments) arguments_.push_back(argument);
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string setting = *entry;
      const std::string name = setting.substr(0, setting.find('='));
      bool replaced = false;
      for (const auto& [key, value] : launch.environment) replaced = replaced || key == name;
      for (const std::string& unset : launch.unsetEnvironment) replaced = replaced || unset == name;
      if (!replaced) environment_.push_back(setting);
    }
    for (const auto& [key, value] : launch.environment) environment_.push_back(key + "=" + value);
    // The char pointers are taken only after both string vectors are complete, since growing a
    // vector can move its strings and leave earlier pointers dangling.
    for (std::string& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    for (std::string& setting : environment_) envp_.push_back(setting.data());
    envp_.push_back(nullptr);
  }

  // In the child: default signal handling, no core files, then the program.
  [[noreturn]] void Exec() const {
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Handlers and the mask are inherited across fork, so they are reset here; the calls for
    // signals that cannot be changed fail and are ignored.
    for (int signal = 1; signal < 32; ++signal) ::signal(signal, SIG_DFL);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    for (const auto& [resource, value] : limits_) {
      const rlimit limit{value, value};
      if (::setrlimit(resource, &limit) != 0) ::_exit(126);
    }
    // Exit 126 reports a limit or directory that could not be set, 127 an execve failure. execve
    // runs argv_[0] as a path without a PATH search.
    if (!directory_.empty() && ::chdir(directory_.c_str()) != 0) ::_exit(126);
    ::execve(argv_[0], argv_.data(), envp_.data());
    ::_exit(127);
  }

 private:
  std::string directory_;
  std::vector<std::pair<int, rlim_t>> limits_;
  std::vector<std::string> arguments_;
  std::vector<std::string> environment_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

// Example: a normal exit with 3 gives {3, 0}; death by SIGKILL gives {-1, 9}; any other status
// gives {-1, 0}.
ProcessEnd DecodeStatus(int status) {
  if (WIFEXITED(status)) return {WEXITSTATUS(status), 0};
  return {-1, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

// Loops because write may take only part of the bytes; EINTR is retried and any other error
// throws.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("writing to the program");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Rounds up so a deadline 0.3 ms away gives a 1 ms poll rather than 0, and clamps a passed
// deadline to 0.
int Milliseconds(Clock::duration duration) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
  return ms < 0 ? 0 : static_cast<int>(ms);
}

}  // namespace

ProgramLaunch KorvalProgram(std::vector<std::string> arguments) {
  // Print jobs go nowhere, whatever the machine's printer; graphs are shown as the virtual
  // terminal takes them, whatever terminal the tests run in.
  return {KORVAL_BINARY_DIR "/korval",
          std::move(arguments),
          {{"KORVAL_PRINTER", "/dev/null"}},
          "",
          {"TERM_PROGRAM", "LC_TERMINAL", "KORVAL_PRESENTER"},
          {}};
}

// The window size is given to openpty so the program sees it from its first query. Both ends are
// close-on-exec; dup2 in the child clears that flag on descriptors 0 to 2, so only those copies of
// the slave survive exec.
PtySession::PtySession(const ProgramLaunch& launch, int columns, int rows, PtyStart start)
    : screen_(columns, rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) Fail("openpty");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Saved before the program can change the modes, for ShellTakesTheTerminal.
  if (::tcgetattr(slave_, &initialModes_) != 0) Fail("tcgetattr");
  ProgramLaunch withTerm = launch;
  bool termGiven = false;
  for (const auto& [key, value] : launch.environment) termGiven = termGiven || key == "TERM";
  for (const std::string& unset : launch.unsetEnvironment) termGiven = termGiven || unset == "TERM";
  if (!termGiven) withTerm.environment.emplace_back("TERM", "xterm-256color");
  // Built before fork so the child does no allocation.
  const ExecPlan plan(withTerm);
  child_ = ::fork();
  if (child_ < 0) Fail("fork");
  if (child_ == 0) {
    // kShellJob only moves the child into a new process group in the test's session; otherwise
    // setsid and TIOCSCTTY make the slave its controlling terminal, which is what lets resizes
    // reach it as SIGWINCH.
    if (start == PtyStart::kShellJob) {
      ::setpgid(0, 0);
    } else {
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
    }
    ::dup2(slave_, STDIN_FILENO);
    ::dup2(slave_, STDOUT_FILENO);
    ::dup2(slave_, STDERR_FILENO);
    // Exec does not return, so the parent alone goes on past this block.
    plan.Exec();
  }
}

// A child still running is killed and reaped so no zombie outlives the session.
PtySession::~PtySession() {
  if (running()) {
    ::kill(child_, SIGKILL);
    int status = 0;
    ::waitpid(child_, &status, 0);
  }
  ::close(master_);
  ::close(slave_);
}

void PtySession::SendKeys(std::string_view bytes) {
  WriteAll(master_, bytes);
}

void PtySession::SendSignal(int signal) {
  if (running()) ::kill(child_, signal);
}

void PtySession::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  screen_.Resize(columns, rows);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

// poll's timeout bounds the wait; at most 4096 bytes are taken per call, so callers loop until it
// returns false. Replies such as cursor-position reports are written back at once, since the
// program may be blocked waiting for them.
bool PtySession::ReadOutput(std::chrono::milliseconds wait) {
  pollfd fd{master_, POLLIN, 0};
  const int ready = ::poll(&fd, 1, static_cast<int>(wait.count()));
  if (ready <= 0) return false;
  char buffer[4096];
  const ssize_t count = ::read(master_, buffer, sizeof buffer);
  if (count <= 0) return false;
  const std::string_view bytes(buffer, static_cast<std::size_t>(count));
  output_ += bytes;
  screen_.Feed(bytes);
  const std::string replies = screen_.TakeReplies();
  if (!replies.empty()) WriteAll(master_, replies);
  return true;
}

// Once end_ is set later calls return at once. After reaping, output already queued is drained so
// text written just before the exit is still seen.
void PtySession::CheckExit() {
  if (end_) return;
  int status = 0;
  if (::waitpid(child_, &status, WNOHANG) == child_) {
    end_ = DecodeStatus(status);
    while (ReadOutput(std::chrono::milliseconds(0))) {
    }
  }
}

// do-while gives at least one read even for a zero duration; the loop stops early when the program
// ends.
void PtySession::Pump(std::chrono::milliseconds duration) {
  const auto deadline = Clock::now() + duration;
  do {
    ReadOutput(std::chrono::milliseconds(Milliseconds(deadline - Clock::now())));
    CheckExit();
  } while (Clock::now() < deadline && running());
}

::testing::AssertionResult PtySession::WaitUntil(const std::function<bool()>& condition,
                                                 std::string_view what,
                                                 std::chrono::milliseconds timeout) {
  // Order matters: drain, reap, then test the condition before judging the end, so text printed
  // just before an exit still satisfies the wait.
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Take in everything that is there before judging.
    while (ReadOutput(std::chrono::milliseconds(0))) {
    }
    CheckExit();
    if (condition()) return ::testing::AssertionSuccess();
    if (!running()) {
      return ::testing::AssertionFailure()
             << "the program ended (exit code " << end_->exitCode << ", signal " << end_->signal
             << ") before " << what << "\n"
             << Dump();
    }
    if (Clock::now() >= deadline) {
      return ::testing::AssertionFailure() << "timed out waiting for " << what << "\n" << Dump();
    }
    // Blocks up to 20 ms for new output rather than spinning.
    ReadOutput(std::chrono::milliseconds(20));
  }
}

::testing::AssertionResult PtySession::WaitForText(std::string_view text,
                                                   std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return screen_.Find(text).has_value(); },
                   "\"" + std::string(text) + "\" on the screen", timeout);
}

// On timeout the program is left running and nullopt returned; the destructor kills it.
std::optional<ProcessEnd> PtySession::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (running() && Clock::now() < deadline) {
    ReadOutput(std::chrono::milliseconds(20));
    CheckExit();
  }
  return end_;
}

::testing::AssertionResult PtySession::WaitForStop(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    while (ReadOutput(std::chrono::milliseconds(0))) {
    }
    if (!running()) return ::testing::AssertionFailure() << "the program ended\n" << Dump();
    int status = 0;
    // WUNTRACED also reports a stop; a stop does not set end_, so the session stays running.
    const pid_t changed = ::waitpid(child_, &status, WUNTRACED | WNOHANG);
    if (changed == child_ && WIFSTOPPED(status)) return ::testing::AssertionSuccess();
    // Any other change reported for the child means it ended and was reaped here, so end_ is
    // recorded now.
    if (changed == child_) {
      end_ = DecodeStatus(status);
      return ::testing::AssertionFailure() << "the program ended\n" << Dump();
    }
    if (Clock::now() >= deadline) {
      return ::testing::AssertionFailure() << "timed out waiting for the program to stop\n"
                                           << Dump();
    }
    ReadOutput(std::chrono::milliseconds(20));
  }
}

// The saved modes are restored on the slave, and text written to the slave arrives at the master
// to be read into the screen like program output.
void PtySession::ShellTakesTheTerminal(std::string_view shellText) {
  if (::tcsetattr(slave_, TCSANOW, &initialModes_) != 0) Fail("tcsetattr");
  WriteAll(slave_, shellText);
}

TerminalModes PtySession::Modes() const {
  termios modes{};
  if (::tcgetattr(slave_, &modes) != 0) Fail("tcgetattr");
  // Works after the program has ended because the session keeps slave_ open.
  return {(modes.c_lflag & ICANON) != 0, (modes.c_lflag & ECHO) != 0};
}

std::string PtySession::Dump() const {
  std::ostringstream out;
  const TerminalPosition cursor = screen_.Cursor();
  out << "screen (" << (alternateScreen() ? "alternate" : "normal") << ", cursor at column "
      << cursor.column << ", row " << cursor.row << "):\n";
  for (int row = 1; row <= screen_.rows(); ++row) {
    // Rows below 10 get a leading blank, so " 9|" and "10|" line up.
    out << (row < 10 ? " " : "") << row << "|" << screen_.TrimmedRow(row) << "\n";
  }
  return out.str();
}

namespace {

// Runs the program on the input file; standard error and, unless `lost` says where else it
// goes, standard output are collected.
PipedRun RunCollecting(const ProgramLaunch& launch, const std::string& inputPath,
                       std::optional<LostOutput> lost, std::chrono::milliseconds timeout) {
  // /dev/full is opened even when unused, keeping the child's branch free of calls that could
  // fail.
  const int input = ::open(inputPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) Fail("opening the input");
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) Fail("opening /dev/full");
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) Fail("pipe");
  const ExecPlan plan(launch);
  const pid_t child = ::fork();
  if (child < 0) Fail("fork");
  if (child == 0) {
    ::dup2(input, STDIN_FILENO);
    // With kClosed, descriptor 1 is closed, so the program's writes to standard output fail with
    // EBADF.
    if (!lost) {
      ::dup2(output[1], STDOUT_FILENO);
    } else if (*lost == LostOutput::kFullDevice) {
      ::dup2(full, STDOUT_FILENO);
    } else {
      ::close(STDOUT_FILENO);
    }
    ::dup2(output[1], STDERR_FILENO);
    plan.Exec();
  }
  ::close(full);
  ::close(input);
  ::close(output[1]);

  // The parent has closed its write end, so read returns 0 once every holder of the write end in
  // the child has closed it or exited.
  PipedRun run;
  const auto deadline = Clock::now() + timeout;
  bool timedOut = false;
  for (;;) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) {
      timedOut = true;
      break;
    }
    pollfd fd{output[0], POLLIN, 0};
    // A poll timeout or interruption loops back, where the deadline check ends the loop.
    if (::poll(&fd, 1, Milliseconds(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t count = ::read(output[0], buffer, sizeof buffer);
    if (count <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(output[0]);
  int status = 0;
  // After end of file, waits for the exit in 10 ms steps until the same deadline; a timed-out
  // child is killed and reaped and end stays nullopt.
  while (!timedOut && ::waitpid(child, &status, WNOHANG) == 0) {
    timedOut = Clock::now() >= deadline;
    if (!timedOut) ::usleep(10000);
  }
  if (timedOut) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  } else {
    run.end = DecodeStatus(status);
  }
  return run;
}

// Runs `run` with the input in a temporary file.
template <class Run>
PipedRun WithInputFile(std::string_view input, Run run) {
  // mkstemp replaces the trailing XXXXXX in place, so the path's buffer must be writable; the file
  // is removed after the run returns.
  std::string path = (std::getenv("TMPDIR") != nullptr ? std::string(std::getenv("TMPDIR"))
                                                       : std::string("/tmp")) +
                     "/korval-input-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) Fail("creating the input file");
  WriteAll(fd, input);
  ::close(fd);
  PipedRun result = run(path);
  ::unlink(path.c_str());
  return result;
}

}  // namespace

PipedRun RunWithInputFile(const ProgramLaunch& launch, const std::string& inputPath,
                          std::chrono::milliseconds timeout) {
  return RunCollecting(launch, inputPath, std::nullopt, timeout);
}

// Uses the default session timeout.
PipedRun RunWithLostOutput(const ProgramLaunch& launch, std::string_view input, LostOutput lost) {
  return WithInputFile(input, [&](const std::string& path) {
    return RunCollecting(launch, path, lost, kSessionTimeout);
  });
}

// The string is written to a temporary file first, so standard input is a regular file.
PipedRun RunPiped(const ProgramLaunch& launch, std::string_view input,
                  std::chrono::milliseconds timeout) {
  return WithInputFile(
      input, [&](const std::string& path) { return RunWithInputFile(launch, path, timeout); });
}

}  // namespace korval
