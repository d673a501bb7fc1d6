// The whole way to a graph in the real program, in a pseudo-terminal: a data file, a fit, Y to
// the graph offer, the graph as half-block cells, a key, and back to the text screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

int HalfBlockCells(const VirtualTerminal& screen) {
  int cells = 0;
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      if (screen.Cell(column, row).text == "\u2580") ++cells;
    }
  }
  return cells;
}

struct GraphTerminal {
  int columns;
  int rows;
  int leastGraphCells;
};

// A data file, a fit, Y to the graph offer, the graph as half-block cells, a key, the menu.
void ShowGraphThenGoBack(const GraphTerminal& terminal) {
  TempFolder folder;
  ProgramLaunch launch = KorvalProgram();
  // No desktop and a terminal without sixels: the graph comes as half-block cells. It is also
  // written as a PNG file.
  launch.environment = {{"DISPLAY", ""},
                        {"WAYLAND_DISPLAY", ""},
                        {"KORVAL_ADAPTER", "vga"},
                        {"KORVAL_GRAPH_PNG", folder.Path("graph-%d.png")}};
  PtySession session(launch, terminal.columns, terminal.rows);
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

  ASSERT_TRUE(session.WaitUntil(
      [&] { return HalfBlockCells(session.screen()) >= terminal.leastGraphCells; },
      "the graph in half-block cells"))
      << session.Dump();
  EXPECT_TRUE(std::filesystem::exists(folder.Path("graph-1.png")));

  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForText("HERE ARE YOUR OPTIONS AT THIS POINT")) << session.Dump();
  EXPECT_EQ(HalfBlockCells(session.screen()), 0);
  session.SendKeys("6");
  const std::optional<ProcessEnd> end = session.WaitForExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, 0);
}

TEST(GraphEndToEnd, FitThenGraphAsCellsThenBackToTheMenu) {
  // The graph takes the whole window: a 640 x 480 screen on 80 x 25 cells gives 67 x 25 cells at
  // its 4:3 shape; on 160 x 50 cells, 133 x 50.
  for (const GraphTerminal terminal :
       {GraphTerminal{80, 25, 67 * 25}, GraphTerminal{160, 50, 133 * 50}}) {
    SCOPED_TRACE(std::to_string(terminal.columns) + "x" + std::to_string(terminal.rows));
    ShowGraphThenGoBack(terminal);
  }
}

}  // namespace
}  // namespace korval
