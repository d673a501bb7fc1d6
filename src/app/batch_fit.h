#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/data_files.h"

namespace korval {

// Exit statuses of korval-fit.
inline constexpr int kBatchDone = 0;
inline constexpr int kBatchRefused = 1;  // the data or the fit was refused
inline constexpr int kBatchUsageError = 2;

// What one run of korval-fit gives: its exit status and its standard output and error.
struct BatchOutcome {
  int status = kBatchDone;
  std::string out;
  std::string err;
};

// Gives the bytes of the named data file, or of standard input for "-".
using DataReader = std::function<FileContents(const std::string& name)>;

// korval-fit from its arguments (after the program name) to its outcome: the report (the
// interactive report's body, CR LF line ends, with --table the table after it) or the JSON of
// the fit on standard output; refusals and the fit's own messages on standard error.
BatchOutcome RunBatchCommand(std::span<const std::string_view> arguments,
                             const DataReader& readData);

// The program: its arguments, the data file or standard input, the output streams.
int RunKorvalFit(int argc, char** argv);

}  // namespace korval
