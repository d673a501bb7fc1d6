#pragma once

#include <functional>

#include "platform/printer.h"
#include "ui/console.h"

namespace korval {

// Where a listing or report goes.
enum class OutputDevice : char { kScreen = 'S', kPrinter = 'P' };

inline constexpr int kScreenRowsPerPage = 22;
inline constexpr int kPrinterRowsPerPage = 58;

// The channel the device's text goes to: the console or the current print job.
TextChannel& OutputChannel(Console& console, Printer& printer, OutputDevice device);

// Ends a page: the key wait on the screen, a form feed and line end on the printer.
void EndPage(Console& console, Printer& printer, OutputDevice device);

// A table of `rows` rows in pages of at most 22 (screen) or 58 (printer) rows: for each page
// the screen is cleared (screen only), writePage(first, end) writes the page's heading and its
// rows first..end - 1 (counted from 0), and EndPage ends it. No rows still give one page, with
// the heading alone.
void WritePages(Console& console, Printer& printer, OutputDevice device, int rows,
                const std::function<void(int first, int end)>& writePage);

// Delivers the print job of a listing or report. While the printer has not taken it, Escape
// stops it (after a second a line says so); other keys wait for the questions that follow.
// False when the printer refused the job or the user stopped it; the refusal has then been
// reported on the console, with a key wait.
bool FinishPrintJob(Console& console, Printer& printer);

}  // namespace korval
