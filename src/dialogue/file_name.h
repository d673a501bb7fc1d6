#pragma once

#include <string>

#include "ui/console.h"

namespace korval {

// The characters of a typed file name that count; the rest of the line is dropped.
inline constexpr int kLongestFileName = 80;

// Reads a file name as one typed line (the cursor stands after the question). The name is used
// as typed: blanks, wildcards and other special characters are part of it.
std::string ReadFileName(Console& console);

}  // namespace korval
