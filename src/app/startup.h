#pragma once

#include <string_view>

#include "dialogue/session.h"
#include "ui/console.h"
#include "ui/failures.h"

namespace korval {

// True when the first command-line argument keeps the console's colours: exactly "BW" or "bw".
bool KeepsConsoleColors(std::string_view firstArgument);

// Start-up after the platform is ready: colours, banner, key wait, one data entry, the menu.
void RunSession(Session& session);

// The title banner, as written after the colours are set.
void WriteBanner(Console& console);

// Writes the program's own message for failures 106, 160 and 205, or the standard report
// "Runtime error N at PLACE." for any other number.
void ReportTermination(Console& console, const RunTimeFailure& failure);

}  // namespace korval
