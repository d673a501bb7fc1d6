// The whole way to a graph in the real program, in a pseudo-terminal: a data file, a fit, Y to
// the graph offer, the graph as the cell picture or as half-block cells, a key, and back to the
// text screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/pty_session.h"
#include "support/screen_texts.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

int CellsShowing(const VirtualTerminal& screen, std::string_view character) {
  int cells = 0;
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      if (screen.Cell(column, row).text == character) ++cells;
    }
  }
  return cells;
}

struct GraphTerminal {
  int columns;
  int rows;
  int leastGraphCells;
};

// A data file, a fit, Y to the graph offer, the graph shown until `shown` holds of the screen,
// a key, the menu. `presenter` is KORVAL_PRESENTER; the graph is also written to PNG and SVG
// files.
void ShowGraphThenGoBack(int columns, int rows, const std::string& presenter,
                         const std::function<bool(const VirtualTerminal&)>& shown,
                         const std::function<void(const VirtualTerminal&)>& check = {}) {
  TempFolder folder;
  ProgramLaunch launch = KorvalProgram();
  // No desktop and a terminal (libvterm) without images.
  launch.environment = {{"DISPLAY", ""},
                        {"WAYLAND_DISPLAY", ""},
                        {"KORVAL_ADAPTER", "vga"},
                        {"KORVAL_PRESENTER", presenter},
                        {"KORVAL_GRAPH_PNG", folder.Path("graph-%d.png")},
                        {"KORVAL_GRAPH_SVG", folder.Path("graph-%d.svg")}};
  PtySession session(launch, columns, rows);
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForText("ENTER K OR F TO INDICATE YOUR CHOICE:"));
  session.SendKeys("F");
  ASSERT_TRUE(session.WaitForText("WHAT IS THE NAME OF THE FILE"));
  session.SendKeys(std::string(KORVAL_SOURCE_DIR) + "/data/examples/cooling.dat\r");
  ASSERT_TRUE(session.WaitForText("HERE ARE YOUR OPTIONS AT THIS POINT"));

  // Ln(Y) = A + BX, reported on the screen in decimals; no table, no second report.
  session.SendKeys("4");
  ASSERT_TRUE(session.WaitForText("ENTER A LETTER IN THE RANGE A THROUGH J"));
  session.SendKeys("D");
  ASSERT_TRUE(session.WaitForText("(S)"));
  session.SendKeys("SD");
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  session.SendKeys(" NN");
  ASSERT_TRUE(session.WaitForText("WOULD YOU LIKE TO GRAPH THE RESULTS"));
  session.SendKeys("Y");
  ASSERT_TRUE(session.WaitForText("Do you want to use CGA resolution"));
  session.SendKeys("N");
  ASSERT_TRUE(session.WaitForText("DO YOU WANT TO ENTER A TITLE FOR THE GRAPH"));
  session.SendKeys("N");

  ASSERT_TRUE(session.WaitUntil([&] { return shown(session.screen()); }, "the graph"))
      << session.Dump();
  if (check) check(session.screen());
  EXPECT_TRUE(std::filesystem::exists(folder.Path("graph-1.png")));
  EXPECT_TRUE(std::filesystem::exists(folder.Path("graph-1.svg")));

  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForText("HERE ARE YOUR OPTIONS AT THIS POINT")) << session.Dump();
  EXPECT_EQ(session.screen().CountCells(kHalfBlock), 0);
  EXPECT_EQ(CellsShowing(session.screen(), "\u25CF"), 0);
  session.SendKeys("6");
  const std::optional<ProcessEnd> end = session.WaitForExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, 0);
}

TEST(GraphEndToEnd, FitThenGraphAsHalfBlocksThenBackToTheMenu) {
  // The graph takes the whole window: a 640 x 480 screen on 80 x 25 cells gives 67 x 25 cells at
  // its 4:3 shape; on 160 x 50 cells, 133 x 50.
  for (const GraphTerminal terminal :
       {GraphTerminal{80, 25, 67 * 25}, GraphTerminal{160, 50, 133 * 50}}) {
    SCOPED_TRACE(std::to_string(terminal.columns) + "x" + std::to_string(terminal.rows));
    ShowGraphThenGoBack(terminal.columns, terminal.rows, "blocks",
                        [&](const VirtualTerminal& screen) {
                          return screen.CountCells(kHalfBlock) >= terminal.leastGraphCells;
                        });
  }
}

TEST(GraphEndToEnd, FitThenGraphAsTheCellPictureThenBackToTheMenu) {
  // Chosen by itself in a terminal without images: the title, the labels and a marker for each
  // of the 20 points of cooling.dat.
  ShowGraphThenGoBack(
      80, 25, "",
      [](const VirtualTerminal& screen) { return CellsShowing(screen, "\u25CF") == 20; },
      [](const VirtualTerminal& screen) {
        EXPECT_EQ(screen.Find("Ln(Y) = A + BX")->row, 1) << screen.Text();
        EXPECT_TRUE(screen.Find("4.49").has_value()) << screen.Text();
        EXPECT_TRUE(screen.Find("10\u00B9").has_value()) << screen.Text();
      });
}

}  // namespace
}  // namespace korval
