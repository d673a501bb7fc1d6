#pragma once

#include <memory>

#include "ui/console.h"

namespace korval {

// The console of this process: the terminal console when standard input and output are both
// terminals, otherwise the stream console on standard input and output.
std::unique_ptr<Console> OpenProcessConsole();

}  // namespace korval
