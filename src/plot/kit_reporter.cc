#include "plot/kit_reporter.h"

#include "ui/prompts.h"

namespace korval {
namespace {

// The lines of a kit error from row 24 on, each row cleared first; the last one stays open.
void WriteErrorLines(Console& console, const std::vector<std::string>& lines) {
  console.MoveCursor(1, 24);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    console.ClearToEndOfLine();
    if (i + 1 < lines.size()) {
      console.WriteLine(lines[i]);
    } else {
      console.Write(lines[i]);
    }
  }
}

// True at Enter, false at Ctrl-C; other keys are ignored.
bool WaitForEnter(Console& console) {
  console.Write(".  Hit enter: ");
  for (;;) {
    const int key = console.ReadKey();
    if (key == kEnterKey) return true;
    if (key == kCtrlCKey) return false;
  }
}

}  // namespace

bool ConsoleKitReporter::Tell(const KitReport& report) {
  switch (report.kind) {
    case KitReport::Kind::kErrorGoingOn:
      WriteErrorLines(console_, report.lines);
      return WaitForEnter(console_);
    case KitReport::Kind::kErrorEnding:
      WriteErrorLines(console_, report.lines);
      break;
    case KitReport::Kind::kNoHardware:
      console_.ClearScreen();
      GotoTextPosition(console_, 1, 2);
      for (const std::string& line : report.lines) console_.WriteLine(line);
      break;
    case KitReport::Kind::kDeviceFailure:
      for (const std::string& line : report.lines) console_.WriteLine(line);
      console_.Write("Press any key to Halt:");
      console_.ReadKey();
      break;
  }
  return false;
}

bool KitReportLog::Tell(const KitReport& report) {
  lines_.insert(lines_.end(), report.lines.begin(), report.lines.end());
  return true;
}

}  // namespace korval
