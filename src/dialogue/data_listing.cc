// Main menu choice 2: the numbered table of the points, on the screen or the printer.

#include <optional>
#include <string>

#include "dialogue/data_actions.h"
#include "dialogue/output_device.h"
#include "ui/number_format.h"
#include "ui/prompts.h"

namespace korval {
namespace {

// Follows each yes question in AskYes, so the answer key is echoed right after it.
constexpr std::string_view kAtTheCursor =
    "AT THE CURSOR.  (OTHERWISE, PRESS THE ENTER KEY WITHOUT PRESSING Y FIRST.) ";

// One pass of the listing: the numbered points in pages, each with the column header.
void WriteListing(Session& session, OutputDevice device, NumberNotation notation) {
  // WritePages hands the lambda the points before the page (`first`) and the last point on it
  // (`end`), and the header is repeated on each page. Example: first 0 and end 20 list points 1 to
  // 20 under one header.
  const DataSet& set = session.data;
  TextChannel& out = OutputChannel(session.console, session.printer, device);
  WritePages(session.console, session.printer, device, set.count, [&](int first, int end) {
    out.WriteLine(set.weighted ? "           Pt #       X Value           Y Value           Weight"
                               : "           Pt #       X Value           Y Value");
    out.WriteLine();
    for (int number = first + 1; number <= end; ++number) {
      const auto i = static_cast<std::size_t>(number - 1);
      // Ten blanks, then the point number at width 4 as the first column under "Pt #".
      std::string row = std::string(10, ' ') + FormatInteger(number, 4);
      row += "     " + FormatColumnValue(set.x[i], notation);
      row += "     " + FormatColumnValue(set.y[i], notation);
      if (set.weighted) row += "     " + FormatColumnValue(set.weight[i], notation);
      out.WriteLine(row);
    }
  });
}

// A yes question answered at the cursor: Y or y is yes, Escape gives nullopt, any other key no.
std::optional<bool> AskYes(Console& console, std::string_view question) {
  // Escape returns before the echo. Any key other than Y or y counts as no.
  console.WriteLine(question);
  console.Write(kAtTheCursor);
  const int key = console.ReadKey();
  if (key == kEscapeKey) return std::nullopt;
  EchoKey(console, key);
  return key == 'Y' || key == 'y';
}

}  // namespace

void ListDataSet(Session& session) {
  Console& console = session.console;
  console.ClearScreen();
  for (;;) {
    const auto device = AskTwoWay(console,
                                  "DO YOU WANT TO DISPLAY THE DATA ON THE SCREEN (S) OR PRINT IT "
                                  "ON THE\r\nPRINTER (P)?  ENTER S OR P TO INDICATE YOUR CHOICE: ",
                                  'S', 'P');
    if (!device) return;
    const auto notation = AskTwoWay(
        console,
        "\r\n\r\n"
        "DO YOU WANT the DATA DISPLAYED in NORMAL DECIMAL notation (D), in which case\r\n"
        "it will have 5 digits after the decimal point an a maximum of 6 digits before\r\n"
        "the decimal point, OR DO YOU WANT IT DISPLAYED in SCIENTIFIC NOTATION (S), in\r\n"
        "in which case it will have 6 significant figures?\r\n"
        "ENTER D OR S TO INDICATE YOUR CHOICE: ",
        'D', 'S');
    if (!notation) return;
    // The casts rely on the OutputDevice and NumberNotation values being the letters asked for: S
    // or P, and D or S.
    const auto outputDevice = static_cast<OutputDevice>(*device);
    const auto numberNotation = static_cast<NumberNotation>(*notation);

    // The printer gets a single pass after a readiness wait. If FinishPrintJob reports failure,
    // the user goes straight back to the main menu.
    if (outputDevice == OutputDevice::kPrinter) {
      console.Write("\r\n\r\n");
      console.Write("Be sure your printer is ready.  ");
      PressAnyKey(console, 'Y');
      console.Write(kLineEnd);
      WriteListing(session, outputDevice, numberNotation);
      // The listing is one print job, delivered as soon as its last page has ended.
      if (!FinishPrintJob(console, session.printer)) return;
    } else {
      // The screen listing is repeated in the same format until the user answers anything but Y.
      for (;;) {
        WriteListing(session, outputDevice, numberNotation);
        console.Write("\r\n\r\n");
        const auto again = AskYes(
            console,
            "IF YOU WANT TO REDISPLAY THE DATA ON THE SCREEN IN THE CURRENT FORMAT, ENTER Y");
        if (!again) return;
        if (!*again) break;
      }
    }

    console.Write(kLineEnd);
    // A yes goes back to the device question, and a no or Escape returns to the main menu.
    const auto another = AskYes(
        console, "IF YOU WANT TO DISPLAY THE DATA IN ANOTHER FORMAT OR ON ANOTHER DEVICE, ENTER Y");
    if (!another) return;
    console.Write(kLineEnd);
    if (!*another) return;
  }
}

}  // namespace korval
