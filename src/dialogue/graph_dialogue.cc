/*
 * Runs the graph of a finished fit. It first refuses a data set over the point limit, or data the
 * plotting kit rejects. It then detects the adapter again into the session and offers the CGA
 * switch. After that it loops once per graph: the horizontal-variable question (only for forms
 * with a transformed variable), building the graph, the title question, drawing, saving numbered
 * PNG/SVG files when the session names any, a key wait and closing graphics. A save failure is
 * shown only after graphics are closed. Escape at any question returns at once, and only forms
 * with a transformed variable can loop back for a replot.
 */
#include "dialogue/graph_dialogue.h"

#include <string>

#include "fit/forms.h"
#include "graph/fit_graph.h"
#include "graph/graph_png.h"
#include "ui/characters.h"
#include "ui/number_format.h"
#include "ui/prompts.h"

namespace korval {
namespace {

constexpr std::string_view kYesNoPrompt = "Enter Y or N to indicate your choice. ";

constexpr std::string_view kResolutionQuestion =
    "Do you want to use CGA resolution, if your video card supports it?  This\r\n"
    "will allow printing of the graphs using Shift-Print Screen, provided that\r\n"
    "GRAPHICS.COM has been run previously, and may improve the readability\r\n"
    "of the header and the axes scales.\r\n"
    "\r\n";

constexpr std::string_view kTitleQuestion =
    "DO YOU WANT TO ENTER A TITLE FOR THE GRAPH (Y/N)?  If you do not enter a title,\r\n"
    "a standard title based on the form of the fitting function will be used.\r\n"
    "Enter Y or N to indicate your choice. ";

// A typed title is cut to this many characters by FirstCharacters; longer input is dropped, not
// wrapped.
constexpr std::size_t kMaxTitleLength = 80;

// The message of a data set with more points than a graph can hold, and the key wait.
void RefuseTooManyPoints(Console& console, int count) {
  console.WriteLine();
  console.WriteLine("The maximum number of data points in a data set that can be graphed is " +
                    FormatInteger(kMaxGraphedPoints) + ".");
  console.WriteLine("Your data set contains " + FormatInteger(count) +
                    " points, which is too many.");
  console.WriteLine("For this reason the graphing routine is being terminated and you will be");
  console.WriteLine("Returned to the main menu.");
  console.WriteLine();
  PressAnyKey(console, 'Y');
}

// A graph the plotting kit could not draw: why, and the key wait.
void RefuseGraph(Console& console, const std::string& why) {
  console.Write(kLineEnd);
  console.WriteLine(why);
  console.WriteLine();
  PressAnyKey(console, 'Y');
}

// Builds the A/B question: option A is the transform's own text and option B is plain X, both
// indented by transform.indent spaces, with the prompt line indented 21 spaces. For example,
// indent 10 gives "          B.  X".
std::string VariableQuestion(const HorizontalTransform& transform, const std::string& title) {
  const std::string indent(static_cast<std::size_t>(transform.indent), ' ');
  std::string text = "FOR THE GRAPH OF THE EQUATION " + title + "\r\n";
  text += "WHICH VARAIBLE DO YOU WANT PLOTTED ON THE HORIZONTAL AXIS?\r\n\r\n";
  text += indent + std::string(transform.choice) + "\r\n\r\n";
  text += indent + "B.  X\r\n\r\n";
  text += std::string(21, ' ') + "ENTER A OR B TO INDICATE YOUR CHOICE ";
  return text;
}

// Writes the picture as the next numbered PNG and SVG files of the session; the reason when it
// could not.
std::string SaveGraphFiles(Session& session, const Framebuffer& picture) {
  // With neither path set nothing is written and graphsWritten is not advanced.
  if (session.graphPngPath.empty() && session.graphSvgPath.empty()) return {};
  // Pre-increment, so the first saved graph is number 1; the number is used up even when writing
  // then fails, so a later graph never reuses it.
  const int number = ++session.graphsWritten;
  // A format with no configured path is passed an empty path.
  const GraphFilePaths paths{
      session.graphPngPath.empty() ? "" : NumberedGraphPath(session.graphPngPath, number),
      session.graphSvgPath.empty() ? "" : NumberedGraphPath(session.graphSvgPath, number)};
  const std::string failure = WriteGraphFiles(picture, paths);
  // An empty failure text means both files were written; the caller treats an empty return as
  // nothing to report.
  if (failure.empty()) return {};
  return "THE GRAPH COULD NOT BE SAVED: " + failure;
}

}  // namespace

// The screen is built for the adapter detected from session.adapterSetting and lasts only for this
// call.
void ShowFitGraph(Session& session, const DataSet::Values& x, const FitResult& result, int count) {
  GraphScreen screen(session.console, DetectAdapter(session.adapterSetting));
  ShowFitGraph(session, screen, x, result, count);
}

void ShowFitGraph(Session& session, GraphScreen& screen, const DataSet::Values& x,
                  const FitResult& result, int count) {
  Console& console = session.console;
  const Form& form = *result.form;
  // The point limit is checked before the screen is cleared, so the refusal appears over the fit
  // dialogue's text.
  if (count > kMaxGraphedPoints) {
    RefuseTooManyPoints(console, count);
    return;
  }
  if (const std::string refusal = RefuseGraphData(x, count); !refusal.empty()) {
    RefuseGraph(console, refusal);
    return;
  }

  PlotKernel& kernel = screen.kernel();
  console.ClearScreen();
  // A reference, so the CGA answer below changes session.detectedAdapter for later graphs too.
  GraphicsAdapter& adapter = session.detectedAdapter;
  screen.device().DeviceDetect(adapter.driver, adapter.mode);
  if (adapter.driver != kCgaDriver) {
    console.Write(kResolutionQuestion);
    const auto answer = AskTwoWay(console, kYesNoPrompt, 'Y', 'N');
    // An empty answer is Escape: no graph is drawn.
    if (!answer) return;
    console.WriteLine();
    if (*answer == 'Y') adapter = {kCgaDriver, kCgaHighMode};
  }

  for (;;) {
    console.ClearScreen();
    // The standard title is rebuilt on every pass, so a title typed for one graph does not carry
    // over to the replot.
    std::string title(GraphEquationText(form, result.parameterCount));
    char choice = kPlainVariable;
    if (HasTransformedVariable(form)) {
      const auto answer = AskTwoWay(console, VariableQuestion(*form.horizontal, title), 'A', 'B');
      if (!answer) return;
      choice = *answer;
      console.ClearScreen();
    }
    // The graph is built before the title question, so a refusal comes before the user is asked
    // anything more.
    const FitGraphOutcome outcome = BuildFitGraph(x, result, count, choice);
    if (!outcome.graph) {
      RefuseGraph(console, outcome.refusal);
      return;
    }

    const auto wantsTitle = AskTwoWay(console, kTitleQuestion, 'Y', 'N');
    if (!wantsTitle) return;
    if (*wantsTitle == 'Y') {
      console.WriteLine("ENTER THE TITLE THAT YOU WANT PLACED ON THE GRAPH.");
      title = FirstCharacters(console.ReadLine(), kMaxTitleLength);
    }

    DrawFitGraph(kernel, *outcome.graph, title, adapter, session.keepConsoleColors);
    // The picture is taken while it is still on the device, before the key wait and CloseGraphics.
    const std::string saveFailure = SaveGraphFiles(session, screen.device().Picture());
    PressAnyKey(console, 'n');
    kernel.CloseGraphics();
    // Reported after CloseGraphics so that the message appears on the text console.
    if (!saveFailure.empty()) RefuseGraph(console, saveFailure);

    // Forms without a transformed variable have nothing to replot and end after one graph.
    if (!HasTransformedVariable(form)) return;
    console.ClearScreen();
    console.WriteLine("IF YOU WOULD LIKE TO REPLOT THIS GRAPH WITH A DIFFERENT CHOICE OF VARIABLE");
    console.Write("TO BE PLOTTED ON THE HORIZONTAL AXIS, RESPOND BY ENTERING Y ");
    const int key = console.ReadKey();
    // Escape leaves without echoing; any key other than Y or y also ends the loop after the echo.
    if (key == kEscapeKey) return;
    EchoKey(console, key);
    if (key != 'Y' && key != 'y') return;
  }
}

}  // namespace korval
