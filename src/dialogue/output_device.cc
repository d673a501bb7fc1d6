#include "dialogue/output_device.h"

#include <algorithm>

#include "ui/prompts.h"

namespace korval {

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
  try {
    printer.FinishJob();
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
