/*
 * Runs the results report as repeated cycles. Each cycle asks for the device and the notation,
 * then binds them in a ReportCycle whose output channel is fixed at construction. It writes the
 * report body, offers the residual table in device-sized pages, and asks whether to redisplay. On
 * the printer each cycle is one print job, delivered by Close on every way out of the cycle.
 * ShowFitReport repeats cycles while the user asks for another and the printer accepted the last
 * job.
 */
#include "dialogue/report_dialogue.h"

#include "dialogue/output_device.h"
#include "report/fit_report.h"
#include "ui/prompts.h"

namespace korval {
namespace {

constexpr std::string_view kDeviceQuestion =
    "WHERE DO YOU WANT THE RESULTS OF THIS LEAST SQUARES ANALYSIS TO BE DISPLAYED,\r\n"
    "THE SCREEN (S) OR PRINTER (P)?  ENTER S OR P TO INDICATE YOUR CHOICE ";

constexpr std::string_view kNotationQuestion =
    "\r\n\r\n"
    "DO YOU WANT THE DATA DISPLAYED IN NORMAL DECIMAL NOTATION (D), in which case\r\n"
    "it will have 5 digits after the decimal point an a maximum of 6 digits before\r\n"
    "the decimal point, OR DO YOU WANT IT DISPLAYED IN SCIENTIFIC NOTATION (S), in\r\n"
    "in which case it will have 6 significant figures?\r\n"
    "ENTER D OR S TO INDICATE YOUR CHOICE: ";

constexpr std::string_view kTableQuestion =
    "DO YOU WANT TO DISPLAY A TABLE OF THE EXPERIMENTAL VALUES OF THE INDEPENDENT\r\n"
    "VARIABLE (X) AND THE DEPENDENT VARIABLE (Y, Ln(Y), or 1/Y) FOR THE DATA POINTS,\r\n"
    "THE CALCULATED VALUES OF THE DEPENDENT VARIABLE FOR THE DATA POINTS, AND THE\r\n"
    "DIFFERENCES BETWEEN THE CALCULATED AND EXPERIMENTAL VALUES (Y/N)? ";

constexpr std::string_view kRedisplayQuestion =
    "If you would like to REDISPLAY THE RESULTS of the least squares analysis and\r\n"
    "the table of experimental and calculated values for the data points OR DISPLAY\r\n"
    "THEM IN A DIFFERENT FORM OR ON A DIFFERENT DEVICE, ENTER Y AT THE CURSOR.\r\n"
    "(OTHERWISE, PRESS THE ENTER KEY WITHOUT PRESSING Y FIRST.) ";

// One cycle of the report: its two answers and where its output goes.
class ReportCycle {
 public:
  // out_ is chosen once, so every write of the cycle goes to the same console or print job.
  ReportCycle(Console& console, Printer& printer, OutputDevice device, NumberNotation notation)
      : console_(console),
        printer_(printer),
        device_(device),
        notation_(notation),
        out_(OutputChannel(console, printer, device)) {}

  bool screen() const { return device_ == OutputDevice::kScreen; }
  NumberNotation notation() const { return notation_; }
  TextChannel& out() { return out_; }

  void EndPage() { korval::EndPage(console_, printer_, device_); }

  // Between the questions: the screen is cleared; after printing, the console moves on.
  void ClearForQuestion() {
    if (screen()) {
      console_.ClearScreen();
    } else {
      console_.Write(kLineEnd);
      console_.Write(kLineEnd);
    }
  }

  // Ends the cycle's output: a print job is delivered. False when the printer refused it
  // (the refusal has been reported on the console).
  bool Close() { return screen() || FinishPrintJob(console_, printer_); }

  void WriteTable(const DataSet::Values& x, int count, const FitResult& result) {
    WritePages(console_, printer_, device_, count, [&](int first, int end) {
      WriteResidualTablePage(out_, result, x, first, end, notation_);
    });
  }

 private:
  Console& console_;
  Printer& printer_;
  OutputDevice device_;
  NumberNotation notation_;
  TextChannel& out_;
};

// Runs one cycle; true when the user asked for another one.
bool RunReportCycle(Console& console, Printer& printer, const DataSet::Values& x, int count,
                    const FitResult& result) {
  console.ClearScreen();
  const auto device = AskTwoWay(console, kDeviceQuestion, 'S', 'P');
  if (!device) return false;
  const auto notation = AskTwoWay(console, kNotationQuestion, 'D', 'S');
  if (!notation) return false;
  // The device answer 'S' or 'P' is exactly an OutputDevice value; the notation answer is cast to
  // NumberNotation in the same way.
  ReportCycle cycle(console, printer, static_cast<OutputDevice>(*device),
                    static_cast<NumberNotation>(*notation));

  if (cycle.screen()) {
    console.ClearScreen();
  } else {
    console.Write(kLineEnd);
    console.Write(kLineEnd);
    // The printer-ready wait comes before the body is written into the job.
    console.Write("Be sure your printer is ready.  ");
    PressAnyKey(console, 'Y');
  }
  WriteReportBody(cycle.out(), result, cycle.notation());
  // The body gets a page to itself: a key wait on the screen, a form feed on the printer.
  cycle.EndPage();

  cycle.ClearForQuestion();
  const auto table = AskTwoWay(console, kTableQuestion, 'Y', 'N');
  // Escape still closes the cycle, so a print job holding the body is delivered. Its result is not
  // needed because the report ends either way.
  if (!table) {
    cycle.Close();
    return false;
  }
  if (*table == 'Y') cycle.WriteTable(x, count, result);

  cycle.ClearForQuestion();
  console.Write(kRedisplayQuestion);
  const int key = console.ReadKey();
  if (key == kEscapeKey) {
    cycle.Close();
    return false;
  }
  EchoKey(console, key);
  // Close runs first, so a refused job ends the report even after Y. Enter or any key other than Y
  // or y ends it too.
  return cycle.Close() && (key == 'Y' || key == 'y');
}

}  // namespace

void ShowFitReport(Console& console, Printer& printer, const DataSet::Values& x, int count,
                   const FitResult& result) {
  // The loop has an empty body; each pass asks for the device and notation again.
  while (RunReportCycle(console, printer, x, count, result)) {
  }
}

}  // namespace korval
