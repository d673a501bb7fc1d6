#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/console.h"

namespace korval {

// Why a terminal of type `term` (the TERM setting) cannot draw the screen, as one line for the
// user; nullopt when it can. Without TERM, or with TERM=dumb, a terminal takes no escape
// sequences.
std::optional<std::string> PlainTerminalNotice(std::string_view term);

// Puts a standard descriptor that the program was started without (`korval >&-`) on
// /dev/null, opened the other way round: a file the program opens then never takes its number
// (and, for standard output, the user's transcript), and every read or write on it fails, so
// that the failure is seen and reported.
void GuardStandardDescriptors();

// The console of this process:
// - the terminal console when standard input and output are a terminal that can draw the
//   screen;
// - otherwise the stream console on standard output, with keys read one at a time from
//   standard input when that is a terminal (`korval | tee log`, a dumb terminal: then the
//   reason is written on standard error first), else keys and lines from standard input.
std::unique_ptr<Console> OpenProcessConsole();

}  // namespace korval
