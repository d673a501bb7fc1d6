#pragma once

#include <optional>
#include <string>

#include "ui/console.h"

namespace korval {

// The most characters a typed file name may have.
inline constexpr int kLongestFileName = 80;

// Reads a file name as one typed line (the cursor stands after the question). The name is used
// as typed: blanks, wildcards and other special characters are part of it. A line longer than
// kLongestFileName characters gives nullopt: cut short, it would name another file.
std::optional<std::string> ReadFileName(Console& console);

// After a name ReadFileName refused: the line that says why.
void ReportFileNameTooLong(Console& console);

}  // namespace korval
