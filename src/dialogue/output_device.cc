/*
 * Sends listing and report text to the console or to the printer according to OutputDevice. It
 * splits tables into pages sized for that device. It also delivers a print job, telling the user
 * after a delay that Escape stops a job the printer has not yet taken.
 */
#include "dialogue/output_device.h"

#include <algorithm>
#include <chrono>

#include "ui/prompts.h"

namespace korval {
namespace {

// How long a print job may take before the user is told how to stop it.
constexpr std::chrono::seconds kStopHintDelay{1};

}  // namespace

TextChannel& OutputChannel(Console& console, Printer& printer, OutputDevice device) {
  if (device == OutputDevice::kScreen) return console;
  return printer;
}

void EndPage(Console& console, Printer& printer, OutputDevice device) {
  if (device == OutputDevice::kScreen) {
    PressAnyKey(console, 'Y');
  } else {
    printer.EndPage();
  }
}

void WritePages(Console& console, Printer& printer, OutputDevice device, int rows,
                const std::function<void(int first, int end)>& writePage) {
  const bool screen = device == OutputDevice::kScreen;
  // Example: 50 rows on the screen give pages 0..22, 22..44 and 44..50. The do-while still gives
  // one page, 0..0, for 0 rows.
  const int rowsPerPage = screen ? kScreenRowsPerPage : kPrinterRowsPerPage;
  int first = 0;
  do {
    if (screen) console.ClearScreen();
    const int end = std::min(rows, first + rowsPerPage);
    writePage(first, end);
    EndPage(console, printer, device);
    first = end;
  } while (first < rows);
}

bool FinishPrintJob(Console& console, Printer& printer) {
  const auto start = std::chrono::steady_clock::now();
  bool hinted = false;
  try {
    // FinishJob calls this with a wait time. The callback returns whether Escape came within it,
    // and prints the hint only once, on the first call at least a second after the start.
    printer.FinishJob([&](std::chrono::milliseconds wait) {
      if (!hinted && std::chrono::steady_clock::now() - start >= kStopHintDelay) {
        console.WriteLine("The printer has not taken the job yet.  Press Escape to stop printing.");
        hinted = true;
      }
      return console.EscapeWithin(wait);
    });
    return true;
  } catch (const PrinterRefused&) {
    console.Write(kLineEnd);
    console.WriteLine("Printing stopped because of Write Device Error, probably printer not");
    console.WriteLine("turned on.");
    PressAnyKey(console, 'Y');
    return false;
  }
}

}  // namespace korval
