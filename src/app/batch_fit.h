#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "ui/byte_source.h"
#include "ui/text_channel.h"

namespace korval {

// Exit statuses of korval-fit.
inline constexpr int kBatchDone = 0;
inline constexpr int kBatchRefused = 1;  // the data or the fit of a file was refused
inline constexpr int kBatchUsageError = 2;

// Opens a data file named on the command line ("-": standard input). A file that cannot be
// read gives a source whose failure() tells why.
using DataOpener = std::function<std::unique_ptr<ByteSource>(const std::string& name)>;

// korval-fit from its arguments (after the program name) to its exit status. Per data file, on
// `out`: the report (the interactive report's body, CR LF line ends, then the predictions of
// --eval and with --table the table), the JSON of the fit, or the rows of the CSV table; with
// more than one file each report follows a line naming its file, the JSON is one line per file
// naming it (JSON Lines) and the CSV has a column of file names. Refusals and the fit's own
// messages go to `err`. The files are read and fitted on several threads (`open` must allow
// that); each file's output is written whole, in the order of the arguments.
int RunBatchCommand(std::span<const std::string_view> arguments, const DataOpener& open,
                    TextChannel& out, TextChannel& err);

// The program: its arguments, the data files or standard input, the output streams.
int RunKorvalFit(int argc, char** argv);

}  // namespace korval
