#pragma once

#include "platform/printer.h"
#include "ui/console.h"

namespace korval {

// Where a listing or report goes.
enum class OutputDevice : char { kScreen = 'S', kPrinter = 'P' };

inline constexpr int kScreenRowsPerPage = 22;
inline constexpr int kPrinterRowsPerPage = 58;

// Ends a page: the key wait on the screen, a form feed and line end on the printer.
void EndPage(Console& console, Printer& printer, OutputDevice device);

// After the printer refused a listing or report: the message and a key wait.
void ReportPrinterRefused(Console& console);

}  // namespace korval
