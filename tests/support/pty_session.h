#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/virtual_terminal.h"

namespace korval {

// Long enough for a loaded machine and sanitizer builds; a test that waits longer fails.
inline constexpr std::chrono::milliseconds kSessionTimeout{15000};

// A program to start: its path, arguments, environment settings added to (or replacing those
// of) the test's own environment, its working directory (empty: the test's), variables of the
// test's environment left out, and resource limits (RLIMIT_..., value) set for it alone.
struct ProgramLaunch {
  std::string program;
  std::vector<std::string> arguments;
  std::vector<std::pair<std::string, std::string>> environment;
  std::string workingDirectory;
  std::vector<std::string> unsetEnvironment;
  std::vector<std::pair<int, rlim_t>> limits;
};

// The built korval program (KORVAL_BINARY_DIR), without the settings of the tests' own terminal
// that choose how a graph is shown.
ProgramLaunch KorvalProgram(std::vector<std::string> arguments = {});

// How a process ended: its exit status, or the signal that ended it (exitCode -1 then).
struct ProcessEnd {
  int exitCode = -1;
  int signal = 0;
};

// The line discipline of the terminal the program ran in.
struct TerminalModes {
  bool canonical;
  bool echo;
};

// How the program is started in its pseudo-terminal:
// - kSessionLeader: in a session of its own whose controlling terminal it is, as a login
//   starts a shell (size changes reach it as SIGWINCH);
// - kShellJob: as a shell with job control starts a command, in a process group of its own
//   whose parent (the test) is in the same session, so that SIGTSTP stops it as it stops a job
//   (the pseudo-terminal is then not its controlling terminal).
enum class PtyStart { kSessionLeader, kShellJob };

// A program running in a pseudo-terminal (TERM=xterm-256color unless the launch sets or unsets
// TERM) whose output drives a
// VirtualTerminal of the same size, so tests see the screen a user would see. The virtual
// terminal's answers to the program's queries go back to the program. Every wait has a time
// limit and reports failure instead of hanging; a program still running at the end is killed.
class PtySession {
 public:
  explicit PtySession(const ProgramLaunch& launch, int columns = 80, int rows = 25,
                      PtyStart start = PtyStart::kSessionLeader);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Bytes as the keyboard sends them ("\r" Enter, "\x1b" Escape, "\x1b[A" cursor up ...).
  void SendKeys(std::string_view bytes);
  void SendSignal(int signal);
  // Changes the pseudo-terminal's size (the program gets SIGWINCH) and the virtual terminal's.
  void Resize(int columns, int rows);

  // Reads the program's output until `text` appears on the screen.
  ::testing::AssertionResult WaitForText(std::string_view text,
                                         std::chrono::milliseconds timeout = kSessionTimeout);
  // Reads the program's output until `condition` holds; `what` names it in the failure.
  ::testing::AssertionResult WaitUntil(const std::function<bool()>& condition,
                                       std::string_view what,
                                       std::chrono::milliseconds timeout = kSessionTimeout);
  // Reads whatever output arrives within `duration`.
  void Pump(std::chrono::milliseconds duration);
  // Waits for the program to end, reading its output meanwhile; nullopt when it did not.
  std::optional<ProcessEnd> WaitForExit(std::chrono::milliseconds timeout = kSessionTimeout);
  // Waits until the program has stopped (by a signal), reading its output meanwhile.
  ::testing::AssertionResult WaitForStop(std::chrono::milliseconds timeout = kSessionTimeout);
  // What a shell does when its job stops: the terminal's modes as they were before the
  // program started (line editing and echo), and its own text written on whatever screen is
  // shown.
  void ShellTakesTheTerminal(std::string_view shellText);

  const VirtualTerminal& screen() const { return screen_; }
  bool alternateScreen() const { return screen_.alternateScreen(); }
  // The modes of the program's terminal now (also after the program has ended).
  TerminalModes Modes() const;
  bool running() const { return !end_.has_value(); }
  // Every byte the program wrote.
  const std::string& output() const { return output_; }
  // The screen's rows, numbered, for failure messages.
  std::string Dump() const;

 private:
  // Reads available output for at most `wait`; returns false once nothing more can come.
  bool ReadOutput(std::chrono::milliseconds wait);
  void CheckExit();

  VirtualTerminal screen_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the terminal's modes can still be read after the end
  termios initialModes_{};
  pid_t child_ = -1;
  std::optional<ProcessEnd> end_;
  std::string output_;
};

// A program run with its standard input from a string and its standard output and error
// collected, no terminal anywhere.
struct PipedRun {
  std::optional<ProcessEnd> end;  // nullopt: it did not end within the time limit (killed)
  std::string output;
};
PipedRun RunPiped(const ProgramLaunch& launch, std::string_view input,
                  std::chrono::milliseconds timeout = kSessionTimeout);
// The same with standard input opened on a file.
PipedRun RunWithInputFile(const ProgramLaunch& launch, const std::string& inputPath,
                          std::chrono::milliseconds timeout = kSessionTimeout);

// Standard output that cannot take what is written: the full device, or none at all (closed).
enum class LostOutput { kFullDevice, kClosed };
// A program run with its standard input from a string and its standard output lost; output
// holds what it wrote on standard error.
PipedRun RunWithLostOutput(const ProgramLaunch& launch, std::string_view input, LostOutput lost);

}  // namespace korval
