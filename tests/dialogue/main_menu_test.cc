/*
 * Tests the main menu, the start-up banner, the colour argument and the termination report against
 * a ScreenConsole that is fed scripted keys, then reads back screen rows, cell colours and the
 * cursor. The fixture tests share one console, a Printer on /dev/null and a Session built from
 * both. Keys are queued with PressKeys before RunMainMenu or RunSession runs. A run that asks for
 * more keys than were queued throws ScriptExhausted, which is how the key-9 case stops at the key
 * wait.
 */
#include "dialogue/main_menu.h"

#include <gtest/gtest.h>

#include "app/startup.h"
#include "support/screen_console.h"

namespace korval {
namespace {

// The members are constructed in declaration order, so console and printer already exist when
// session is built from them; moving session above them would hand it unconstructed objects.
class MainMenuTest : public ::testing::Test {
 protected:
  ScreenConsole console;
  Printer printer{"/dev/null"};
  Session session{console, printer};
};

TEST_F(MainMenuTest, ShowsTheMenuRowByRow) {
  // Escape is queued before the run so that RunMainMenu draws the whole menu once and then
  // returns.
  console.PressKeys("\x1b");
  RunMainMenu(session);
  const char* rows[] = {
      "                       HERE ARE YOUR OPTIONS AT THIS POINT",
      "",
      "",
      "          1. GET A NEW SET OF DATA",
      "",
      "          2. DISPLAY THE CURRENT SET OF DATA",
      "",
      "          3. ADD, CHANGE, OR REMOVE POINTS FROM THE CURRENT SET OF DATA",
      "             (NOTE: In order to change or remove data points they must be",
      "             referenced by point number.  Therefore, it may be wise to",
      "             display the data set to get the point numbers before ",
      "             trying to change or remove data points.)",
      "",
      "          4. FIT THE CURRENT SET OF DATA (OR REFIT IT TO A NEW FUNCTIONAL FORM)",
      "",
      "          5. SAVE THE CURRENT SET OF DATA TO DISK",
      "",
      "          6. QUIT THE PROGRAM",
      "",
      "",
      "               ENTER 1, 2, 3, 4, 5, OR 6 TO INDICATE YOUR CHOICE ",
  };
  // Row returns a row padded to the full screen width, so each expected row is padded with spaces
  // to kScreenColumns before the comparison; rows 1 to 21 hold the menu.
  for (int r = 1; r <= 21; ++r) {
    std::string expected = rows[r - 1];
    expected.resize(kScreenColumns, ' ');
    EXPECT_EQ(console.screen().Row(r), expected) << "row " << r;
  }
  // Escape quits at once: nothing echoed, the cursor after the prompt.
  EXPECT_EQ(console.CursorRow(), 21);
  // The prompt is 15 spaces plus a 50-character text ending in a space, so 65 cells are filled and
  // the cursor rests at column 66.
  EXPECT_EQ(console.CursorColumn(), 66);
  EXPECT_EQ(console.PendingKeys(), 0u);
}

TEST_F(MainMenuTest, InvalidKeysGetTheirMessageAndTheMenuAgain) {
  // Each invalid key is followed by a space for the key wait and then 6. PendingKeys reaching 0
  // shows the menu was shown again and read the 6, rather than leaving keys unread.
  for (const char* key : {"7", "0", "x", "\r", "\x03"}) {
    console.PressKeys(key);
    console.PressKeys(" ");  // the key wait after the message
    console.PressKeys("6");
    RunMainMenu(session);
    EXPECT_EQ(console.PendingKeys(), 0u);
  }
  // Stop the script at the key wait to read the message rows.
  ScreenConsole fresh;
  Session other(fresh, printer);
  fresh.PressKeys("9");
  // Only "9" is queued, so the run throws at the key wait after the message and the screen is left
  // as it was at that moment.
  EXPECT_THROW(RunMainMenu(other), ScriptExhausted);
  EXPECT_EQ(fresh.screen().TrimmedRow(21),
            "               ENTER 1, 2, 3, 4, 5, OR 6 TO INDICATE YOUR CHOICE 9");
  EXPECT_EQ(fresh.screen().TrimmedRow(22), "");
  EXPECT_EQ(fresh.screen().TrimmedRow(23),
            "YOU DID NOT ENTER 1, 2, 3, 4, 5, or 6.  These are the only valid responses.");
  EXPECT_EQ(fresh.screen().TrimmedRow(24), "PLEASE TRY AGAIN.  Press any key to continue...");
}

TEST_F(MainMenuTest, SixQuitsWithoutClearingTheScreen) {
  console.PressKeys("6");
  RunMainMenu(session);
  // The echoed 6 is still on row 21 after the run, which shows that choice 6 returns without
  // clearing the screen.
  EXPECT_EQ(console.screen().TrimmedRow(21),
            "               ENTER 1, 2, 3, 4, 5, OR 6 TO INDICATE YOUR CHOICE 6");
}

TEST(StartUp, ColoursComeFromTheFirstArgumentExactly) {
  // Only the exact strings "BW" and "bw" keep the console colours; mixed case, a trailing space
  // and the empty string are all rejected.
  EXPECT_TRUE(KeepsConsoleColors("BW"));
  EXPECT_TRUE(KeepsConsoleColors("bw"));
  for (const char* other : {"Bw", "bW", "BW ", "", "color"}) {
    EXPECT_FALSE(KeepsConsoleColors(other)) << '"' << other << '"';
  }
}

TEST(StartUp, BannerInYellowOnBlueThenTheKeyWait) {
  ScreenConsole console;
  Printer printer("/dev/null");
  Session session(console, printer);
  // Three keys: a space for the key wait after the banner, Escape at data entry, and Escape at the
  // menu.
  console.PressKeys(" \x1b\x1b");  // the key after the banner; Escape at data entry and menu
  RunSession(session);
  // Text colour 14 on background 1 at column 1, row 1, and the same background at column 80, row
  // 25, so the blue covers the whole screen.
  EXPECT_EQ(console.screen().cell(1, 1).text, 14);
  EXPECT_EQ(console.screen().cell(1, 1).background, 1);
  EXPECT_EQ(console.screen().cell(80, 25).background, 1);
}

TEST(StartUp, BannerLayout) {
  ScreenConsole console;
  WriteBanner(console);
  // Twenty-seven line ends on a 25-row screen: the title has scrolled up to row 4.
  const TextScreen& s = console.screen();
  EXPECT_EQ(s.TrimmedRow(4), std::string(29, ' ') + "PROGRAM KORVAL v. 1.5");
  EXPECT_EQ(s.TrimmedRow(8).substr(0, 6), "     K");
  EXPECT_EQ(s.TrimmedRow(9), "");
  // Rows 10 to 13 each begin with 29 blanks and have a character in column 30.
  for (int r = 10; r <= 13; ++r) {
    EXPECT_EQ(s.Row(r).substr(0, 29), std::string(29, ' ')) << r;
    EXPECT_NE(s.Row(r)[29], ' ') << r;
  }
  EXPECT_EQ(s.TrimmedRow(17).substr(0, 17), "     Compiled wit");
  EXPECT_EQ(s.TrimmedRow(18).substr(0, 6), "     g");
  // After the last line end the cursor sits at the start of the bottom row.
  EXPECT_EQ(console.CursorRow(), 25);
  EXPECT_EQ(console.CursorColumn(), 1);
}

TEST(Termination, MessagesForTheThreeExpectedFailures) {
  const struct {
    int number;
    const char* firstLine;
  } cases[] = {
      {106, "Program terminated because of invalid characters found while reading"},
      {160, "Program terminated because of Write Device Error, probably printer not"},
      {205, "Program terminated due to floating point overflow.  Either a floating point"},
  };
  // Numbers 106, 160 and 205 each get their own explanation starting on row 2. Any other number,
  // as the case with 2 shows, gets the one-line "Runtime error N at PLACE." on row 1.
  for (const auto& c : cases) {
    ScreenConsole console;
    ReportTermination(console, RunTimeFailure(c.number, "somewhere"));
    EXPECT_EQ(console.screen().TrimmedRow(2), c.firstLine);
  }
  ScreenConsole console;
  ReportTermination(console, RunTimeFailure(2, "SaveDataSet"));
  EXPECT_EQ(console.screen().TrimmedRow(1), "Runtime error 2 at SaveDataSet.");
}

}  // namespace
}  // namespace korval
