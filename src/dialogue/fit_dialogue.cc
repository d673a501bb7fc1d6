#include "dialogue/fit_dialogue.h"

#include <optional>
#include <span>
#include <string>

#include "dialogue/graph_dialogue.h"
#include "dialogue/report_dialogue.h"
#include "fit/fit_checks.h"
#include "fit/fit_run.h"
#include "fit/forms.h"
#include "report/fit_messages.h"
#include "report/fit_report.h"
#include "ui/characters.h"
#include "ui/number_format.h"
#include "ui/prompts.h"

namespace korval {
namespace {

constexpr std::string_view kGraphOffer =
    "WOULD YOU LIKE TO GRAPH THE RESULTS of the PRESENT FIT (Y/N)?\r\n\r\n"
    "This requires that you have at least THREE POINTS in your data set.\r\n\r\n"
    "The graph will REMAIN DISPLAYED until a key is pressed.\r\n\r\n"
    "Enter Y or N to indicate your choice: ";

// The form menu until the letter of a form is given; nullptr on Escape. With the ten forms the
// menu fills the 25 rows, with the prompt on the last one.
const Form* AskForm(Console& console) {
  const std::span<const Form> forms = Forms();
  const std::string first(1, forms.front().letter);
  const std::string last(1, forms.back().letter);
  for (;;) {
    console.ClearScreen();
    console.WriteLine(
        "    HERE ARE THE CHOICES OF FUNCTIONAL FORMS THAT CAN BE USED TO FIT THE DATA");
    console.WriteLine();
    console.WriteLine();
    for (const Form& form : forms) {
      console.WriteLine(std::string(10, ' ') + std::string(form.menuLine));
      console.WriteLine();
    }
    console.WriteLine();
    console.Write("       ENTER A LETTER IN THE RANGE " + first + " THROUGH " + last +
                  " TO INDICATE YOUR CHOICE. ");
    const int key = console.ReadKey();
    if (key == kEscapeKey) return nullptr;
    EchoKey(console, key);
    if (key > 0 && key < 128) {
      if (const Form* form = FindForm(static_cast<char>(Capital(key)))) return form;
    }
    console.Write(kLineEnd);
    console.WriteLine("YOU DID NOT ENTER A LETTER BETWEEN " + first + " AND " + last +
                      ".  THESE ARE THE ONLY VALID");
    console.Write("RESPONSES.  PLEASE TRY AGAIN.  ");
    PressAnyKey(console, 'Y');
  }
}

// The degree of the polynomial, as its number of coefficients (degree + 1, at most `count`);
// nullopt on Escape.
std::optional<int> AskPolynomialCoefficients(Console& console, int count) {
  console.ClearScreen();
  for (;;) {
    console.WriteLine(
        "WHAT IS THE MAXIMUM POWER OF X THAT YOU WANT IN THE POLYNOMIAL USED TO FIT THE");
    console.WriteLine(
        "DATA?  THIS MAXIMUM POWER MUST BE IN THE RANGE 1 TO 5 AND BE AT LEAST ONE LESS");
    console.Write("THAN THE NUMBER OF DATA POINTS.  ");
    const int key = console.ReadKey();
    if (key == kEscapeKey) return std::nullopt;
    EchoKey(console, key);
    console.Write(kLineEnd);
    if (key >= '1' && key <= '5') {
      const int parameterCount = key - '0' + 1;
      if (parameterCount <= count) return parameterCount;
      for (const std::string& line : DegreeTooLargeMessage()) console.WriteLine(line);
    } else {
      console.WriteLine(
          "YOUR CHOICE OF THE MAXIMUM POWER OF X IN THE FITTING POLYNOMIAL WAS NOT IN");
      console.WriteLine("THE REQUIRED RANGE OF 1 TO 5.  PLEASE TRY AGAIN.");
    }
    console.WriteLine();
  }
}

// A message about the fit (why it cannot be carried out or reported, or a warning before its
// report) and a key wait.
void ShowMessageAndWait(Console& console, const MessageLines& message) {
  console.Write(kLineEnd);
  for (const std::string& line : message) console.WriteLine(line);
  PressAnyKey(console, 'Y');
}

// The progress line of each iteration of an exponential fit.
void ShowIteration(Console& console, int iteration) {
  console.Write("Carrying out iteration # ");
  console.WriteLine(FormatInteger(iteration));
}

// An exponential iteration that ended early: its warning and a key wait, below the progress
// lines. The fit goes on to its report.
void ShowIterationEnd(Console& console, IterationEnd end) {
  const MessageLines message = IterationEndMessage(end);
  if (message.empty()) return;
  console.Write(kLineEnd);
  for (std::size_t i = 0; i + 1 < message.size(); ++i) console.WriteLine(message[i]);
  // The zero-slope message ends beside its key wait, the other one above it.
  if (end == IterationEnd::kZeroSlope) {
    console.Write(message.back() + "  ");
  } else {
    console.WriteLine(message.back());
  }
  PressAnyKey(console, 'Y');
  console.Write(kLineEnd);
}

// The graph offer, made only when start-up found an adapter that can draw.
void OfferGraph(Session& session, const FitResult& result) {
  if (!IsGraphDriver(session.detectedAdapter.driver)) return;
  if (AskTwoWay(session.console, kGraphOffer, 'Y', 'N') == 'Y') {
    ShowFitGraph(session, session.data.x, result, session.data.count);
  }
}

}  // namespace

void RunFitDialogue(Session& session) {
  Console& console = session.console;
  const DataSet& data = session.data;
  const auto form = AskForm(console);
  if (form == nullptr) return;
  int parameterCount = 0;
  if (DegreeDecides(*form)) {
    const auto chosen = AskPolynomialCoefficients(console, data.count);
    if (!chosen) return;
    parameterCount = *chosen;
  }
  if (const auto refusal = CheckFitData(data, *form)) {
    ShowMessageAndWait(console, DataRefusalMessage(*refusal));
    return;
  }

  FitResult result;
  FitWorkspace workspace;
  // The exponential fit shows its iterations on a screen of their own.
  if (form->method == FitMethod::kExponential) console.ClearScreen();
  const auto showIteration = [&console](int iteration) { ShowIteration(console, iteration); };
  const FitStatus status = RunFit(data, *form, parameterCount, result, workspace, showIteration);
  ShowIterationEnd(console, result.iterationEnd);
  switch (status) {
    case FitStatus::kFitted:
      break;
    case FitStatus::kSingularWhileScanning:
    case FitStatus::kSingularByPivotCounts:
      for (const std::string& line : FitStatusMessage(status)) console.WriteLine(line);
      PressAnyKey(console, 'Y');
      return;
    case FitStatus::kNumberTooLarge:
    case FitStatus::kInvalidOperation:
      ShowMessageAndWait(console, FitStatusMessage(status));
      return;
  }
  // Coefficients the data do not determine to the digits the report prints: said before the
  // report, so that it is read with that in mind.
  if (const MessageLines doubt = DigitsInDoubtMessage(result); !doubt.empty()) {
    ShowMessageAndWait(console, doubt);
  }

  ShowFitReport(console, session.printer, data.x, data.count, result);
  console.ClearScreen();
  OfferGraph(session, result);
}

}  // namespace korval
