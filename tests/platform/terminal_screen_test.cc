#include "platform/terminal_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/virtual_terminal.h"

namespace korval {
namespace {

TEST(TerminalScreen, PaletteColoursAsSgr) {
  struct Case {
    int text;
    int background;
    const char* sgr;
  };
  const Case cases[] = {
      {14, 1, "\x1b[93;44m"},   // yellow on blue
      {7, 0, "\x1b[37;40m"},    // light grey on black
      {4, 6, "\x1b[31;43m"},    // red on brown: bits blue-green-red reversed
      {1, 12, "\x1b[34;101m"},  // bright background
      {15, 8, "\x1b[97;100m"},  // white on dark grey
      {2, 5, "\x1b[32;45m"},    // green on magenta
      {3, 13, "\x1b[36;105m"},  // cyan on light magenta
      {kDefaultColor, kDefaultColor, "\x1b[39;49m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectGraphicRendition(c.text, c.background), c.sgr)
        << c.text << " on " << c.background;
  }
}

// The screen's cells with the window's first row `firstRow`, on a terminal where the screen
// stands `left` columns and `top` rows from its corner, against the shadow screen's; the
// cursor too.
::testing::AssertionResult SameCells(const VirtualTerminal& terminal, const TextScreen& shadow,
                                     int left, int top, int firstRow, int shownRows) {
  for (int row = firstRow; row < firstRow + shownRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& expected = shadow.cell(column, row);
      const TerminalCell seen = terminal.Cell(left + column, top + row - firstRow + 1);
      if (seen.text != EncodeUtf8(expected.character) || seen.foreground != expected.text ||
          seen.background != expected.background) {
        return ::testing::AssertionFailure()
               << "column " << column << ", row " << row << " (window from row " << firstRow
               << "): terminal \"" << seen.text << "\" " << seen.foreground << "/"
               << seen.background << ", shadow \"" << EncodeUtf8(expected.character) << "\" "
               << expected.text << "/" << expected.background << "\nterminal:\n"
               << terminal.Text() << "shadow:\n"
               << shadow.Text();
      }
    }
  }
  const TerminalPosition cursor = terminal.Cursor();
  const TerminalPosition expected{left + shadow.column(), top + shadow.row() - firstRow + 1};
  if (cursor != expected) {
    return ::testing::AssertionFailure()
           << "cursor: terminal column " << cursor.column << ", row " << cursor.row
           << "; shadow column " << shadow.column() << ", row " << shadow.row()
           << " (window from row " << firstRow << ")";
  }
  return ::testing::AssertionSuccess();
}

// The terminal shows the shadow screen as it should stand on a terminal of its size: centred
// and whole from 80 x 25 up, its margin blank in the terminal's own colours; on 24 rows, 24
// consecutive rows of it that hold the cursor's row.
::testing::AssertionResult SameScreen(const VirtualTerminal& terminal, const TextScreen& shadow) {
  const int shownRows = std::min(terminal.rows(), kScreenRows);
  const int left = (terminal.columns() - kScreenColumns) / 2;
  const int top = (terminal.rows() - shownRows) / 2;
  for (int row = 1; row <= terminal.rows(); ++row) {
    for (int column = 1; column <= terminal.columns(); ++column) {
      if (column > left && column <= left + kScreenColumns && row > top && row <= top + shownRows) {
        continue;
      }
      const TerminalCell margin = terminal.Cell(column, row);
      if (margin.text != " " || margin.foreground != kDefaultColor ||
          margin.background != kDefaultColor) {
        return ::testing::AssertionFailure()
               << "margin cell column " << column << ", row " << row << ": \"" << margin.text
               << "\" " << margin.foreground << "/" << margin.background << "\n"
               << terminal.Text();
      }
    }
  }
  ::testing::AssertionResult seen = ::testing::AssertionFailure() << "the cursor is not shown";
  for (int firstRow = 1; firstRow + shownRows - 1 <= kScreenRows; ++firstRow) {
    if (shadow.row() < firstRow || shadow.row() >= firstRow + shownRows) continue;
    seen = SameCells(terminal, shadow, left, top, firstRow, shownRows);
    if (seen) break;
  }
  return seen;
}

// Pieces of text for random writes: ordinary text, line ends, control characters (C0, DEL and
// C1, including ESC and CSI, which must never reach the terminal as such), Latin-1 typed as
// UTF-8 and as lone bytes.
const std::vector<std::string> kPieces = {
    "A",
    "z",
    "0",
    " ",
    "KORVAL",
    "1.2346E+0002",
    "\r\n",
    "\r\n",
    "\r",
    "\n",
    "\b",
    "\a",
    "\t",
    "\x1b",
    "\x1b[2J",
    "\x7f",
    "\x01",
    "\xc2\x9b",
    "\xc3\xa9",
    "\xe9",
    "\xc2\xb2",
    std::string(79, '-'),
    std::string(80, '='),
    std::string(81, '#'),
};

void RandomOperation(std::mt19937& random, TerminalScreen& screen, const TerminalSize& size) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int operation = pick(0, 99);
  if (operation < 60) {
    std::string text;
    for (int n = pick(1, 6); n > 0; --n)
      text += kPieces[static_cast<std::size_t>(pick(0, static_cast<int>(kPieces.size()) - 1))];
    screen.Write(text);
  } else if (operation < 75) {
    // Includes positions outside the screen, which are ignored.
    screen.MoveCursor(pick(0, kScreenColumns + 1), pick(0, kScreenRows + 1));
  } else if (operation < 85) {
    screen.SetColors(pick(-1, 15), pick(-1, 15));
  } else if (operation < 91) {
    screen.ClearToEndOfLine();
  } else if (operation < 95) {
    screen.Clear();
  } else {
    screen.Repaint(size);
  }
}

// After any mix of writes, line ends, scrolling, wraps, moves, clears and colours, a terminal
// fed the screen's bytes shows exactly the shadow screen: the whole of it, centred, on 80 x 25
// or more (an odd margin too), a window of 24 rows on 24 rows.
TEST(TerminalScreen, TerminalAndShadowAgreeCellByCell) {
  for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{100, 30}, std::pair{80, 24},
                                      std::pair{121, 24}, std::pair{80, 26}}) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE("terminal " + std::to_string(columns) + "x" + std::to_string(rows) + ", seed " +
                   std::to_string(seed));
      std::mt19937 random(seed);
      VirtualTerminal terminal(columns, rows);
      TerminalScreen screen;
      const TerminalSize size{columns, rows, 0, 0};
      screen.Repaint(size);
      terminal.Feed(screen.TakeOutput());
      for (int step = 0; step < 400; ++step) {
        RandomOperation(random, screen, size);
        terminal.Feed(screen.TakeOutput());
        ASSERT_TRUE(SameScreen(terminal, screen.shadow())) << "after step " << step;
      }
    }
  }
}

TEST(TerminalScreen, WrapAndScrollAtTheLastCell) {
  VirtualTerminal terminal;
  TerminalScreen screen;
  screen.SetColors(14, 1);
  screen.Repaint({80, 25, 0, 0});
  screen.MoveCursor(80, 25);
  screen.Write("X");  // wraps to column 1 of a new row 25: the screen scrolls
  screen.Write("Y");
  terminal.Feed(screen.TakeOutput());
  EXPECT_TRUE(SameScreen(terminal, screen.shadow()));
  EXPECT_EQ(terminal.TrimmedRow(24), std::string(79, ' ') + "X");
  EXPECT_EQ(terminal.TrimmedRow(25), "Y");
  EXPECT_EQ(terminal.Cell(80, 25).background, 1);  // the new row is blue
}

TEST(TerminalScreen, TwentyFourRowsShowAWindowThatFollowsTheCursor) {
  VirtualTerminal terminal(80, 24);
  TerminalScreen screen;
  screen.SetColors(14, 1);
  screen.Repaint({80, 24, 0, 0});
  screen.Clear();
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.MoveCursor(1, row);
    screen.Write("row " + std::to_string(row));
  }
  terminal.Feed(screen.TakeOutput());
  EXPECT_EQ(terminal.TrimmedRow(1), "row 2");
  EXPECT_EQ(terminal.TrimmedRow(24), "row 25");
  EXPECT_EQ(terminal.Cursor(), (TerminalPosition{7, 24}));

  screen.MoveCursor(1, 1);
  terminal.Feed(screen.TakeOutput());
  EXPECT_EQ(terminal.TrimmedRow(1), "row 1");
  EXPECT_EQ(terminal.TrimmedRow(24), "row 24");
  EXPECT_EQ(terminal.Cursor(), (TerminalPosition{1, 1}));

  // A line end on row 24 takes the window down to row 25, drawn in the screen's colours.
  screen.MoveCursor(7, 24);
  screen.Write("\r\n");
  terminal.Feed(screen.TakeOutput());
  EXPECT_EQ(terminal.TrimmedRow(1), "row 2");
  EXPECT_EQ(terminal.TrimmedRow(24), "row 25");
  EXPECT_EQ(terminal.Cell(80, 24).background, 1);
  EXPECT_EQ(terminal.Cursor(), (TerminalPosition{1, 24}));
  EXPECT_TRUE(SameScreen(terminal, screen.shadow()));
}

TEST(TerminalScreen, NoticeBelowEightyByTwentyFour) {
  for (const auto& [columns, rows] : {std::pair{79, 25}, std::pair{80, 23}, std::pair{200, 10}}) {
    TerminalScreen screen;
    screen.Repaint({columns, rows, 0, 0});
    EXPECT_FALSE(screen.shown()) << columns << "x" << rows;
  }
  for (const auto& [columns, rows] : {std::pair{80, 24}, std::pair{200, 60}, std::pair{0, 0}}) {
    TerminalScreen screen;
    screen.Repaint({columns, rows, 0, 0});
    EXPECT_TRUE(screen.shown()) << columns << "x" << rows;
  }
}

TEST(TerminalScreen, CharactersOfOtherWidthsShowAsQuestionMarks) {
  VirtualTerminal terminal;
  TerminalScreen screen;
  screen.Repaint({80, 25, 0, 0});
  // A wide character, a combining accent, a soft hyphen, then a Latin-1 letter.
  screen.Write(
      "\xe4\xb8\xad"
      "e\xcc\x81"
      "\xc2\xad"
      "\xc3\xa9");
  terminal.Feed(screen.TakeOutput());
  EXPECT_EQ(terminal.TrimmedRow(1), "?e??\xc3\xa9");
  EXPECT_EQ(terminal.Cursor(), (TerminalPosition{screen.shadow().column(), 1}));
  EXPECT_EQ(screen.shadow().column(), 6);
}

TEST(TerminalScreen, SizeNoticeHidesTheScreenUntilRepaint) {
  VirtualTerminal small(60, 20);
  TerminalScreen screen;
  screen.SetColors(14, 1);
  screen.Repaint({80, 25, 0, 0});
  screen.Clear();
  screen.Write("before the notice");
  screen.Repaint({60, 20, 0, 0});
  EXPECT_FALSE(screen.shown());
  small.Feed(screen.TakeOutput());
  // The notice, word-wrapped to the terminal and centred.
  const std::string notice =
      "KORVAL needs a terminal of at least 80 columns and 24 rows (this one is 60x20). Please "
      "enlarge it.";
  std::string shown;
  for (int row = 1; row <= 20; ++row) {
    const std::string line = small.TrimmedRow(row);
    if (line.empty()) continue;
    const std::size_t start = line.find_first_not_of(' ');
    const std::size_t length = line.size() - start;
    EXPECT_LE(start + length, 60u);
    EXPECT_LE(60 - (start + length) - start, 1u) << "row " << row << " is not centred";
    shown += (shown.empty() ? "" : " ") + line.substr(start);
  }
  EXPECT_EQ(shown, notice);
  EXPECT_FALSE(small.Find("before"));

  // Meanwhile everything goes to the shadow screen only.
  screen.Write("\r\nwhile hidden");
  screen.MoveCursor(5, 10);
  screen.ClearToEndOfLine();
  EXPECT_EQ(screen.TakeOutput(), "");

  VirtualTerminal big(80, 25);
  screen.Repaint({80, 25, 0, 0});
  EXPECT_TRUE(screen.shown());
  big.Feed(screen.TakeOutput());
  EXPECT_TRUE(SameScreen(big, screen.shadow()));
  EXPECT_EQ(big.TrimmedRow(2), "while hidden");
}

}  // namespace
}  // namespace korval
