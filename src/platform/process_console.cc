#include "platform/process_console.h"

#include <cstdio>

#include "platform/stream_console.h"

namespace korval {

std::unique_ptr<Console> OpenProcessConsole() {
  return std::make_unique<StreamConsole>(stdin, stdout);
}

}  // namespace korval
