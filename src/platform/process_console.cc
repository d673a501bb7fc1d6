#include "platform/process_console.h"

#include <unistd.h>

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

std::unique_ptr<Console> OpenProcessConsole() {
  if (::isatty(STDIN_FILENO) == 0) return std::make_unique<StreamConsole>(stdin, stdout);
  if (::isatty(STDOUT_FILENO) != 0) {
    const std::optional<std::string> notice = PlainTerminalNotice(EnvironmentSetting("TERM"));
    if (!notice) return std::make_unique<TerminalConsole>(STDIN_FILENO, STDOUT_FILENO);
    std::fprintf(stderr, "%s\n", notice->c_str());
  }
  return std::make_unique<StreamConsole>(STDIN_FILENO, stdout);
}

}  // namespace korval
