#include "dialogue/output_device.h"

#include "ui/prompts.h"

namespace korval {

void EndPage(Console& console, Printer& printer, OutputDevice device) {
  if (device == OutputDevice::kScreen) {
    PressAnyKey(console, 'Y');
  } else {
    printer.EndPage();
  }
}

void ReportPrinterRefused(Console& console) {
  console.Write(kLineEnd);
  console.WriteLine("Printing stopped because of Write Device Error, probably printer not");
  console.WriteLine("turned on.");
  PressAnyKey(console, 'Y');
}

}  // namespace korval
