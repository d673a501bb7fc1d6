// The graph dialogue on the in-memory console, drawing on an in-memory screen.

#include "dialogue/graph_dialogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dialogue/fit_dialogue.h"
#include "fit/fit_run.h"
#include "graph/fit_graph.h"
#include "graph/graph_fixture.h"
#include "support/data_sets.h"
#include "support/forms.h"

namespace korval {
namespace {

// Runs a real fit of the given form and expects it to fit. The result is returned even when that
// expectation fails, and parameterCount is passed to RunFit as given.
FitResult FitOf(const DataSet& data, char form, int parameterCount = 0) {
  FitResult result;
  FitWorkspace workspace;
  EXPECT_EQ(RunFit(data, FormOf(form), parameterCount, result, workspace), FitStatus::kFitted);
  return result;
}

// A fit result made up for the graph alone: dependent value i at X = i, the model with the
// given coefficients (in variables neither shifted nor scaled, so the same as printed).
FitResult MadeUpFit(char form, int parameterCount, DataSet& data, int count,
                    FitResult::Coefficients coefficients) {
  FitResult result;
  result.form = &FormOf(form);
  result.parameterCount = parameterCount;
  result.coefficients = coefficients;
  result.scaled.coefficients = coefficients;
  // The caller's set is replaced so that point i sits at X = Y = i with weight 1, and its fitted
  // dependent value is also i. Count is set after the loop.
  data = DataSet();
  for (int number = 1; number <= count; ++number) {
    const auto i = static_cast<std::size_t>(number - 1);
    data.x[i] = number;
    data.y[i] = number;
    data.weight[i] = 1;
    result.dependentValues[i] = number;
  }
  data.count = count;
  return result;
}

class GraphDialogueTest : public KernelTest {
 protected:
  // The adapter name drives both the kernel base and the session: adapterSetting keeps the name,
  // and detectedAdapter is what DetectAdapter makes of it. CGA is the default.
  explicit GraphDialogueTest(const char* adapter = "cga")
      : KernelTest(adapter), printer_("korval-graph-test.prn"), session_(console_, printer_) {
    session_.adapterSetting = adapter;
    session_.detectedAdapter = DetectAdapter(adapter);
  }

  void Show(const FitResult& result) {
    // The graph receives the session's X values and point count alongside the result.
    ShowFitGraph(session_, screen_, session_.data.x, result, session_.data.count);
  }

  // The pixel of world point (h, y) in the graph's plotting area (columns 40..623, rows 16..182
  // below a header bar), as the polyline puts it.
  std::pair<int, int> PixelOf(double h, double y) const {
    const WorldRecord& w = state().World(1);
    // These are linear maps: world x1 goes to column 40 and x2 to 623, while y1 goes to 16 and y2
    // to 182 before the flip. For example, (x1, y1) gives column 40 and row 16 + 182 - 1 - 16 =
    // 181, and (x2, y2) gives column 623 and row 197 - 182 = 15, as the layout test checks.
    const double column = 40 + (h - w.x1) / (w.x2 - w.x1) * 583;
    const double row = 16 + (y - w.y1) / (w.y2 - w.y1) * 166;
    // Screen rows count downward, so the row is flipped about 197. Both casts truncate toward
    // zero.
    return {static_cast<int>(column), 16 + 182 - 1 - static_cast<int>(row)};
  }

  // A data point's circle is near its pixel.
  bool CircleAt(double h, double y) const {
    const auto [column, row] = PixelOf(h, y);
    // Any lit dot in the 3-by-3 box around the pixel counts as the circle.
    return AnyLit(column - 1, row - 1, column + 1, row + 1);
  }

  bool NothingDrawn() const {
    // A graph left in graphics mode, or any non-zero pixel, means something was drawn.
    if (device_.InGraphicsMode()) return false;
    for (const std::uint8_t pixel : device_.Picture().pixels()) {
      if (pixel != 0) return false;
    }
    return true;
  }

  Printer printer_;
  Session session_;
};

TEST_F(GraphDialogueTest, WorkedLayoutOnTheCgaScreenWithATitle) {
  session_.data = PointsOf({{1, 3.1}, {2, 4.9}, {3, 7.2}, {4, 8.8}, {5, 11.1}});
  const FitResult result = FitOf(session_.data, 'A');
  // Y asks for a title, the typed line becomes the title, and the space takes the graph off the
  // screen.
  console_.PressKeys("Y");
  console_.Type("COOLING OF WATER");
  console_.PressKeys(" ");
  Show(result);
  EXPECT_EQ(console_.PendingKeys(), 0u);

  // A CGA adapter was found: no resolution question.
  EXPECT_EQ(console_.TakeTranscript().find("CGA resolution"), std::string::npos);
  const PlotState& s = state();
  // Graphics mode has been left by the time Show returns.
  EXPECT_FALSE(s.graphicsActive);
  // After the frame window 1 lies below the header bar.
  const WindowRecord& window = s.Window(1);
  EXPECT_EQ(window.x1, 0);
  EXPECT_EQ(window.y1, 10);
  EXPECT_EQ(window.x2, 79);
  EXPECT_EQ(window.y2, 199);
  EXPECT_EQ(window.headerText, "COOLING OF WATER");
  // The header bar fills rows 0..9; the vertical axis runs from row 182 up to row 16 at
  // column 40, with its arrow's tip above; the horizontal axis along row 182 to column 623.
  for (int x = 0; x < 640; ++x) EXPECT_TRUE(Lit(x, 0) && Lit(x, 9)) << x;
  for (int y = 16; y <= 182; ++y) EXPECT_TRUE(Lit(40, y)) << y;
  EXPECT_TRUE(Lit(40, 15));
  EXPECT_FALSE(Lit(40, 14));
  for (int x = 40; x <= 623; ++x) EXPECT_TRUE(Lit(x, 182)) << x;
  // World 1 is the data rectangle: corner 1 at column 40 and row 181, corner 2 at column 623
  // and row 15; the points stand where it puts them.
  const WorldRecord& world = s.World(1);
  // Five percent of the X range of 4 is added on each side.
  EXPECT_DOUBLE_EQ(world.x1, 1 - 0.05 * 4);
  EXPECT_DOUBLE_EQ(world.x2, 5 + 0.05 * 4);
  EXPECT_EQ(PixelOf(world.x1, world.y1), (std::pair{40, 181}));
  EXPECT_EQ(PixelOf(world.x2, world.y2), (std::pair{623, 15}));
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(CircleAt(session_.data.x[i], session_.data.y[i])) << i;
  }
}

TEST_F(GraphDialogueTest, HundredPointsAreDrawnHundredAndOneRefused) {
  session_.data = DataSet();
  for (int number = 1; number <= 101; ++number) {
    const auto i = static_cast<std::size_t>(number - 1);
    session_.data.x[i] = number;
    session_.data.y[i] = 2.0 * number + (number % 3);
    session_.data.weight[i] = 1;
  }
  // All 101 points are filled, but the first fit sees only 100.
  session_.data.count = 100;
  const FitResult hundred = FitOf(session_.data, 'A');
  // N declines a title, and the space closes the graph.
  console_.PressKeys("N ");
  Show(hundred);
  EXPECT_EQ(console_.PendingKeys(), 0u);
  // 100 % 3 is 1, so point 100 stands at Y = 201.
  EXPECT_TRUE(CircleAt(100, 200 + 1));

  // Clearing the picture makes NothingDrawn test only the refused graph.
  device_.picture().Fill(0);
  session_.data.count = 101;
  const DataSet before = session_.data;
  const FitResult hundredAndOne = FitOf(session_.data, 'A');
  // The console is cleared so that the message rows count from the top.
  console_.ClearScreen();
  console_.PressKeys(" ");
  Show(hundredAndOne);
  EXPECT_EQ(console_.PendingKeys(), 0u);
  const TextScreen& screen = console_.screen();
  EXPECT_EQ(screen.TrimmedRow(1), "");
  EXPECT_EQ(screen.TrimmedRow(2),
            "The maximum number of data points in a data set that can be graphed is 100.");
  EXPECT_EQ(screen.TrimmedRow(3), "Your data set contains 101 points, which is too many.");
  EXPECT_EQ(screen.TrimmedRow(4),
            "For this reason the graphing routine is being terminated and you will be");
  EXPECT_EQ(screen.TrimmedRow(5), "Returned to the main menu.");
  EXPECT_EQ(screen.TrimmedRow(6), "");
  EXPECT_EQ(screen.TrimmedRow(7), "Press any key to continue...");
  EXPECT_TRUE(NothingDrawn());
  EXPECT_EQ(session_.data.x, before.x);
  EXPECT_EQ(session_.data.y, before.y);
}

TEST_F(GraphDialogueTest, StandardTitles) {
  struct Case {
    char form;
    int parameterCount;
    const char* title;
  };
  const Case cases[] = {
      {'A', 2, "Y = A + B*X"},
      {'B', 3, "Y = A + B*X + C*X^2"},
      {'B', 4, "Y = A + B*X + C*X^2 + D*X^3"},
      {'B', 6, "Y = A + B*X + C*X^2 + D*X^3 + E*X^4 + F*X^5"},
      {'C', 2, "Y = A Exp(BX)"},
      {'D', 2, "Ln(Y) = A + BX"},
      {'E', 2, "Ln(Y) = A + B/X"},
      {'F', 3, "Ln(Y) = A + B/X + C Ln(X)"},
      {'G', 2, "1/Y = A + BX"},
      {'H', 3, "Y = A + BX + C/(X^2)"},
      {'I', 2, "Y = A + B/X"},
      {'J', 2, "Y = A + B Ln(X)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const FitResult result =
        MadeUpFit(c.form, c.parameterCount, session_.data, 6, {0.5, 0.3, 0.1, 0.01, 0, 0});
    // The variable question (forms E, F, I, J) names the equation; B keeps X.
    console_.PressKeys(HasTransformedVariable(FormOf(c.form)) ? "BN N" : "N ");
    console_.TakeTranscript();
    Show(result);
    EXPECT_EQ(console_.PendingKeys(), 0u);
    EXPECT_EQ(state().Window(1).headerText, c.title);
    // The equation appears in the transcript only for forms that ask the variable question.
    EXPECT_EQ(console_.TakeTranscript().find(std::string("FOR THE GRAPH OF THE EQUATION ") +
                                             c.title + "\r\n") != std::string::npos,
              HasTransformedVariable(FormOf(c.form)));
  }
}

TEST_F(GraphDialogueTest, ChoiceAPlotsAgainstTheTransformedVariable) {
  const DataSet data = PointsOf({{1, 9.0}, {2, 5.2}, {4, 3.1}, {5, 2.9}, {10, 2.2}});
  for (const char form : {'E', 'J'}) {
    SCOPED_TRACE(form);
    session_.data = data;
    const FitResult result = FitOf(session_.data, form);
    // A plots against the transformed variable, N declines a title, and the space closes the
    // graph.
    console_.PressKeys("AN N");
    console_.TakeTranscript();
    Show(result);
    EXPECT_EQ(console_.PendingKeys(), 0u);
    const std::string transcript = console_.TakeTranscript();
    const std::string choiceA =
        form == 'E' ? std::string(37, ' ') + "A.  1/X\r\n" : std::string(36, ' ') + "A.  Ln(X)\r\n";
    EXPECT_NE(transcript.find("WHICH VARAIBLE DO YOU WANT PLOTTED ON THE HORIZONTAL AXIS?\r\n\r\n" +
                              choiceA),
              std::string::npos);
    EXPECT_NE(transcript.find(std::string(21, ' ') + "ENTER A OR B TO INDICATE YOUR CHOICE A"),
              std::string::npos);

    // h is the horizontal variable. For E it is 1/X, which falls as X grows, so its largest value
    // is at X = 1. For J it is Ln(X), largest at X = 10.
    const auto h = [&](double x) { return form == 'E' ? 1.0 / x : std::log(x); };
    const double hMax = form == 'E' ? h(1) : h(10);
    const double hMin = form == 'E' ? h(10) : h(1);
    const WorldRecord& world = state().World(1);
    EXPECT_DOUBLE_EQ(world.x1, hMin - 0.05 * (hMax - hMin));
    EXPECT_DOUBLE_EQ(world.x2, hMax + 0.05 * (hMax - hMin));
    for (std::size_t i = 0; i < 5; ++i) {
      // The circles stand at the fit's dependent values, not at the raw Y.
      EXPECT_TRUE(CircleAt(h(data.x[i]), result.dependentValues[i])) << i;
    }
  }
}

TEST_F(GraphDialogueTest, FormIOffersToPlotAgainWithTheOtherVariable) {
  session_.data = PointsOf({{1, 9.0}, {2, 5.2}, {4, 3.1}, {5, 2.9}, {10, 2.2}});
  const FitResult result = FitOf(session_.data, 'I');
  // Pass 1 against 1/X, y at the replot question, pass 2 against X, n.
  console_.PressKeys("AN y");
  console_.PressKeys("BN n");
  Show(result);
  EXPECT_EQ(console_.PendingKeys(), 0u);
  const std::string transcript = console_.TakeTranscript();
  const std::string replot =
      "IF YOU WOULD LIKE TO REPLOT THIS GRAPH WITH A DIFFERENT CHOICE OF VARIABLE\r\n"
      "TO BE PLOTTED ON THE HORIZONTAL AXIS, RESPOND BY ENTERING Y ";
  // The second answer must come after the first, which shows the replot question was asked on both
  // passes.
  const std::size_t first = transcript.find(replot + "y\r\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(transcript.find(replot + "n\r\n", first + 1), std::string::npos);
  // The second pass plotted against X itself.
  EXPECT_DOUBLE_EQ(state().World(1).x1, 1 - 0.05 * 9);
  EXPECT_DOUBLE_EQ(state().World(1).x2, 10 + 0.05 * 9);
}

TEST_F(GraphDialogueTest, EmptyTitleGivesNoHeaderBar) {
  session_.data = PointsOf({{1, 3.1}, {2, 4.9}, {3, 7.2}, {4, 8.8}, {5, 11.1}});
  const FitResult result = FitOf(session_.data, 'A');
  // y asks for a title, and the empty line gives none.
  console_.PressKeys("y");
  console_.Type("");
  console_.PressKeys(" ");
  Show(result);
  EXPECT_EQ(console_.PendingKeys(), 0u);
  const WindowRecord& window = state().Window(1);
  // With no header bar, window 1 starts at row 0.
  EXPECT_EQ(window.y1, 0);
  EXPECT_EQ(window.headerText, "");
  // Only the frame's top row; the axis reaches up to row 6.
  EXPECT_TRUE(Lit(300, 0));
  for (int y = 1; y <= 5; ++y) EXPECT_FALSE(Lit(300, y)) << y;
  EXPECT_TRUE(Lit(40, 6));
}

TEST_F(GraphDialogueTest, GraphsTheKitCouldNotDrawAreRefused) {
  struct Case {
    const char* name;
    char form;
    std::vector<std::pair<double, double>> points;
    FitResult::Coefficients coefficients;
    const char* message;
  };
  // In "one Y", an intercept of 3 and a slope of 0 put the curve at Y = 3, like every point. In
  // "no curve", A Exp(BX) with B = 1000 gives exp(1000) or more at every X from 1 to 3, beyond the
  // largest double.
  const Case cases[] = {
      {"two points", 'A', {{1, 2}, {2, 4}}, {0, 2}, "IT NEEDS AT LEAST THREE POINTS."},
      {"one X", 'A', {{2, 1}, {2, 2}, {2, 3}}, {2, 0}, "ALL POINTS HAVE THE SAME X."},
      {"one Y",
       'A',
       {{1, 3}, {2, 3}, {3, 3}},
       {3, 0},
       "THE POINTS AND THE CURVE ALL HAVE THE SAME Y."},
      {"no curve",
       'C',
       {{1, 1}, {2, 2}, {3, 3}},
       {1, 1000},
       "THE FITTED CURVE HAS NO VALUES OVER THIS RANGE OF X."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataSet data;
    for (const auto& [x, y] : c.points) {
      const auto i = static_cast<std::size_t>(data.count++);
      data.x[i] = x;
      data.y[i] = y;
      data.weight[i] = 1;
    }
    session_.data = data;
    FitResult result;
    result.form = &FormOf(c.form);
    // Every case uses two coefficients, and the dependent values are copied from Y.
    result.parameterCount = 2;
    result.coefficients = c.coefficients;
    result.scaled.coefficients = c.coefficients;
    result.dependentValues = data.y;
    console_.ClearScreen();
    // A CGA adapter was found, so no question comes first; a key ends the message.
    console_.PressKeys(" ");
    Show(result);
    EXPECT_EQ(console_.PendingKeys(), 0u);
    const TextScreen& screen = console_.screen();
    int row = 1;
    while (row < kScreenRows && screen.TrimmedRow(row).rfind("THE GRAPH", 0) != 0) ++row;
    EXPECT_EQ(screen.TrimmedRow(row), std::string("THE GRAPH CANNOT BE DRAWN: ") + c.message);
    EXPECT_EQ(screen.TrimmedRow(row + 1), "");
    EXPECT_EQ(screen.TrimmedRow(row + 2), "Press any key to continue...");
    EXPECT_TRUE(NothingDrawn());
    EXPECT_EQ(session_.data.x, data.x);
    EXPECT_EQ(session_.data.y, data.y);
    EXPECT_EQ(session_.data.count, data.count);
  }
}

class VgaGraphDialogueTest : public GraphDialogueTest {
 protected:
  // With the VGA adapter setting, the graph asks about CGA resolution first.
  VgaGraphDialogueTest() : GraphDialogueTest("vga") {}
};

TEST_F(VgaGraphDialogueTest, ResolutionQuestionSwitchesToCga) {
  session_.data = PointsOf({{1, 3.1}, {2, 4.9}, {3, 7.2}, {4, 8.8}, {5, 11.1}});
  const FitResult result = FitOf(session_.data, 'A');
  // x is refused and y takes CGA resolution. N then declines a title, and the space closes the
  // graph.
  console_.PressKeys("xy");
  console_.PressKeys("N ");
  Show(result);
  EXPECT_EQ(console_.PendingKeys(), 0u);
  const std::string transcript = console_.TakeTranscript();
  const std::string question =
      "Do you want to use CGA resolution, if your video card supports it?  This\r\n"
      "will allow printing of the graphs using Shift-Print Screen, provided that\r\n"
      "GRAPHICS.COM has been run previously, and may improve the readability\r\n"
      "of the header and the axes scales.\r\n"
      "\r\n"
      "Enter Y or N to indicate your choice. x\r\n"
      "\r\n"
      "YOU DID NOT ENTER EITHER Y or N.  These are the only two valid\r\n"
      "responses.  PLEASE TRY AGAIN.\r\n"
      "\r\n"
      "Enter Y or N to indicate your choice. y\r\n"
      "\r\n";
  EXPECT_NE(transcript.find(question), std::string::npos);
  // The answer switches the session's adapter to CGA in its high mode, and the picture becomes 200
  // rows tall.
  EXPECT_EQ(session_.detectedAdapter.driver, kCgaDriver);
  EXPECT_EQ(session_.detectedAdapter.mode, kCgaHighMode);
  EXPECT_EQ(device_.Picture().height(), 200);
}

TEST_F(VgaGraphDialogueTest, EscapeAtAQuestionDrawsNothing) {
  session_.data = PointsOf({{1, 3.1}, {2, 4.9}, {3, 7.2}, {4, 8.8}, {5, 11.1}});
  const FitResult result = FitOf(session_.data, 'A');
  // Escape is pressed at the resolution question, or N there and then Escape at the title
  // question. Neither draws anything.
  for (const char* keys : {"\x1b", "N\x1b"}) {
    console_.PressKeys(keys);
    Show(result);
    EXPECT_EQ(console_.PendingKeys(), 0u);
    EXPECT_TRUE(NothingDrawn());
  }
}

TEST_F(GraphDialogueTest, FitDialogueHandsTheOfferToTheGraph) {
  // Two points fit a line, but make no graph: the refusal, then back to the menu.
  session_.data = PointsOf({{1, 3.1}, {2, 4.9}});
  const DataSet before = session_.data;
  // Form A; the report on the screen in decimals, its page, no table, no second report; Y to
  // the graph offer; a key after the refusal.
  console_.PressKeys("ASD NNY ");
  RunFitDialogue(session_);
  EXPECT_EQ(console_.PendingKeys(), 0u);
  EXPECT_NE(console_.TakeTranscript().find(
                "Y\r\n\r\nTHE GRAPH CANNOT BE DRAWN: IT NEEDS AT LEAST THREE POINTS.\r\n\r\n"
                "Press any key to continue..."),
            std::string::npos);
  EXPECT_EQ(session_.data.x, before.x);
  // The count stays at 2, so the refusal did not alter the set.
  EXPECT_EQ(session_.data.count, 2);
}

}  // namespace
}  // namespace korval
