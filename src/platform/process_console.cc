#include "platform/process_console.h"

#include <unistd.h>

#include <cstdio>

#include "platform/stream_console.h"
#include "platform/terminal_console.h"

namespace korval {

std::unique_ptr<Console> OpenProcessConsole() {
  if (::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0) {
    return std::make_unique<TerminalConsole>(STDIN_FILENO, STDOUT_FILENO);
  }
  return std::make_unique<StreamConsole>(stdin, stdout);
}

}  // namespace korval
