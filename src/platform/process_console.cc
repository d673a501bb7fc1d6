/*
 * Picks the console for the process from whether standard input and output are terminals and from
 * TERM, and keeps the three standard descriptor numbers occupied. GuardStandardDescriptors
 * protects only if it runs before anything else opens a file, since the first open would otherwise
 * take a free 0, 1 or 2.
 */
#include "platform/process_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/environment.h"
#include "platform/stream_console.h"
#include "platform/terminal_console.h"

namespace korval {

std::optional<std::string> PlainTerminalNotice(std::string_view term) {
  if (term.empty()) {
    return "korval: TERM is not set, so the screen cannot be drawn: korval runs in plain text.";
  }
  if (term == "dumb") {
    return "korval: TERM=dumb takes no screen control: korval runs in plain text.";
  }
  return std::nullopt;
}

void GuardStandardDescriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // F_GETFD fails with EBADF only for a number that is not open; any other outcome, other errors
    // included, leaves the descriptor alone.
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // Opened for the other direction, so that every read or write on it fails.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    // open takes the lowest free number, normally fd itself; when it got another number, dup2
    // moves the file onto fd and the spare is closed.
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

std::unique_ptr<Console> OpenProcessConsole() {
  // Input that is not a terminal is read as a stream of keys and lines, whatever standard output
  // is.
  if (::isatty(STDIN_FILENO) == 0) return StreamConsole::WithKeyStream(STDIN_FILENO, stdout);
  if (::isatty(STDOUT_FILENO) != 0) {
    const std::optional<std::string> notice = PlainTerminalNotice(EnvironmentSetting("TERM"));
    if (!notice) return std::make_unique<TerminalConsole>(STDIN_FILENO, STDOUT_FILENO);
    std::fprintf(stderr, "%s\n", notice->c_str());
  }
  return StreamConsole::WithKeyboard(STDIN_FILENO, stdout);
}

}  // namespace korval
