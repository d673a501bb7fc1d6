// The real korval program in a pseudo-terminal, seen through a terminal emulator.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/startup.h"
#include "support/pty_session.h"
#include "support/screen_console.h"
#include "support/screen_texts.h"
#include "support/temp_folder.h"
#include "ui/prompts.h"

namespace korval {
namespace {

// Colour indices compared with each cell's foreground and background; the banner test expects
// every cell of the screen to carry this pair unless the program was started with BW.
constexpr int kYellow = 14;
constexpr int kBlue = 1;
// The text whose presence marks the main menu as reached, both in ReachMainMenu and after each
// step that should return there.
constexpr std::string_view kMenuTitle = "HERE ARE YOUR OPTIONS AT THIS POINT";
// Shown when a key other than 1 to 6 is pressed at the menu; its disappearance is how the key test
// knows the menu was drawn again.
constexpr std::string_view kInvalidChoice =
    "YOU DID NOT ENTER 1, 2, 3, 4, 5, or 6.  These are the only valid responses.";

// The screen after the banner and its key prompt, as the program's own shadow screen model
// computes it.
ScreenConsole ExpectedBannerScreen(bool colors) {
  // The expectation is replayed through the same ScreenConsole model with the same calls, so a
  // change to the banner's text changes both sides alike.
  ScreenConsole expected;
  // In colour mode the colours are set before the clear, so every cleared cell of the model
  // carries yellow on blue; with colors false neither call is made and the cells keep the default
  // colours the BW test checks.
  if (colors) {
    expected.SetColors(kYellow, kBlue);
    expected.ClearScreen();
  }
  // WriteBanner writes into the model exactly as the program is expected to, including the
  // scrolling that moves the title up.
  WriteBanner(expected);
  // The key is queued before PressAnyKey so the model's wait finds it at once and returns instead
  // of blocking.
  expected.PressKeys(" ");
  PressAnyKey(expected, 'Y');
  return expected;
}

// Expected trimmed text of each screen row of the main menu, indexed by row minus 1; the 25
// entries cover all kScreenRows rows, the last ones blank.
const std::vector<std::string> kMenuRows = {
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
    "             display the data set to get the point numbers before",
    "             trying to change or remove data points.)",
    "",
    "          4. FIT THE CURRENT SET OF DATA (OR REFIT IT TO A NEW FUNCTIONAL FORM)",
    "",
    "          5. SAVE THE CURRENT SET OF DATA TO DISK",
    "",
    "          6. QUIT THE PROGRAM",
    "",
    "",
    "               ENTER 1, 2, 3, 4, 5, OR 6 TO INDICATE YOUR CHOICE",
    "",
    "",
    "",
    "",
};
// 1-based row of the choice prompt, so its text is kMenuRows[20].
constexpr int kMenuPromptRow = 21;
// The fewest rows a terminal can have for the screen.
constexpr int kLeastRows = kScreenRows - 1;

// From the banner's key prompt to the main menu: a key, then the start-up data entry, which
// Escape leaves.
::testing::AssertionResult ReachMainMenu(PtySession& session) {
  // The space passes the banner; the data entry may or may not be asked at start-up, so both
  // screens are accepted.
  session.SendKeys(" ");
  const auto dataEntryOrMenu = [&] {
    return session.screen().Find(kMenuTitle) ||
           session.screen().Find("ENTER K OR F TO INDICATE YOUR CHOICE");
  };
  // A timeout is returned unchanged so the caller's assertion carries WaitUntil's own message.
  if (auto reached = session.WaitUntil(dataEntryOrMenu, "the data entry or the menu"); !reached) {
    return reached;
  }
  // Escape is sent only when the data entry is showing; sent at the menu it would quit the
  // program.
  if (!session.screen().Find(kMenuTitle)) session.SendKeys("\x1b");
  return session.WaitForText(kMenuTitle);
}

::testing::AssertionResult EndedRestored(PtySession& session, int exitCode, int signal) {
  // Returns the first failure found: still running, the wrong exit code or signal, the alternate
  // screen still shown, or line editing or echo left off.
  const std::optional<ProcessEnd> end = session.WaitForExit();
  if (!end) return ::testing::AssertionFailure() << "still running\n" << session.Dump();
  // Both values must match: a signal death is expected as exit code -1 with the signal number, a
  // normal quit as the exit status with signal 0.
  if (end->exitCode != exitCode || end->signal != signal) {
    return ::testing::AssertionFailure()
           << "ended with exit code " << end->exitCode << " and signal " << end->signal << "\n"
           << session.Dump();
  }
  if (session.alternateScreen()) {
    return ::testing::AssertionFailure() << "the alternate screen is still shown";
  }
  const TerminalModes modes = session.Modes();
  if (!modes.canonical || !modes.echo) {
    return ::testing::AssertionFailure() << "the terminal was left without line editing or echo";
  }
  return ::testing::AssertionSuccess();
}

// The running session must be on the alternate screen with canonical mode and echo off, the state
// EndedRestored later requires to be undone.
TEST(KorvalTerminal, BannerInYellowOnBlueAtItsShadowScreenPlace) {
  PtySession session(KorvalProgram());
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  EXPECT_TRUE(session.alternateScreen());
  EXPECT_FALSE(session.Modes().canonical);
  EXPECT_FALSE(session.Modes().echo);

  const ScreenConsole expected = ExpectedBannerScreen(true);
  // Every row is compared with the model, not just the banner lines.
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(session.screen().TrimmedRow(row), expected.screen().TrimmedRow(row)) << "row " << row;
  }
  // The title is written on row 7; the banner's 27 line ends from row 1 scroll the screen
  // 27 - 24 = 3 rows up, so it stands on row 4.
  const int titleRow = 7 - (27 - (kScreenRows - 1));
  EXPECT_EQ(session.screen().Find(kTitle), (TerminalPosition{30, titleRow}));
  // Every cell of the screen, blank or not, must be yellow on blue; ASSERT stops at the first
  // wrong cell rather than reporting each of the 80 by 25 cells.
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const TerminalCell cell = session.screen().Cell(column, row);
      ASSERT_EQ(cell.foreground, kYellow) << "column " << column << ", row " << row;
      ASSERT_EQ(cell.background, kBlue) << "column " << column << ", row " << row;
    }
  }
  // The cursor must stand where the model leaves it after the key prompt.
  EXPECT_EQ(session.screen().Cursor(),
            (TerminalPosition{expected.screen().column(), expected.screen().row()}));
}

TEST(KorvalTerminal, BwStartKeepsTheTerminalsOwnColours) {
  // The BW argument starts the program without setting colours.
  PtySession session(KorvalProgram({"BW"}));
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  const ScreenConsole expected = ExpectedBannerScreen(false);
  // The whole screen text still matches the model built without colours.
  EXPECT_EQ(session.screen().Text(), expected.screen().Text());
  const TerminalPosition title = *session.screen().Find(kTitle);
  const TerminalCell cell = session.screen().Cell(title.column, title.row);
  EXPECT_EQ(cell.foreground, kDefaultColor);
  EXPECT_EQ(cell.background, kDefaultColor);
}

TEST(KorvalTerminal, KeyLeadsToTheMainMenu) {
  PtySession session(KorvalProgram());
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  ASSERT_TRUE(ReachMainMenu(session));
  // ReachMainMenu returns as soon as the title appears; waiting for the prompt row ensures the
  // rest of the menu has been drawn before the rows are compared.
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.screen().TrimmedRow(kMenuPromptRow) == kMenuRows[kMenuPromptRow - 1]; },
      "the menu's last row"));
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(session.screen().TrimmedRow(row), kMenuRows[static_cast<std::size_t>(row - 1)])
        << "row " << row;
  }
  // After the prompt and its blank.
  const int promptEnd = static_cast<int>(kMenuRows[kMenuPromptRow - 1].size()) + 1;
  // The trimmed prompt is 64 characters and drops the blank written after it, so promptEnd is 65
  // and the cursor stands on column 66.
  EXPECT_EQ(session.screen().Cursor(), (TerminalPosition{promptEnd + 1, kMenuPromptRow}));
  // The bottom-right cell, never written by the menu, must still carry the cleared colours.
  const TerminalCell corner = session.screen().Cell(kScreenColumns, kScreenRows);
  EXPECT_EQ(corner.foreground, kYellow);
  EXPECT_EQ(corner.background, kBlue);
}

TEST(KorvalTerminal, EscapeAndSixQuitWithTheTerminalRestored) {
  // Both keys must end the program from the menu with status 0.
  for (const std::string quit : {"\x1b", "6"}) {
    SCOPED_TRACE("quit key " + std::to_string(quit[0]));
    PtySession session(KorvalProgram());
    ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
    ASSERT_TRUE(ReachMainMenu(session));
    session.SendKeys(quit);
    // Leaving the alternate screen returns the terminal to the main screen, which must be all
    // blank rows.
    EXPECT_TRUE(EndedRestored(session, 0, 0));
    // A normal quit leaves nothing on the user's own screen.
    EXPECT_EQ(session.screen().Text(), std::string(kScreenRows, '\n'));
  }
}

TEST(KorvalTerminal, EndingSignalsRestoreTheTerminal) {
  // SIGSEGV and SIGABRT are included with the ending signals: each must still kill the process
  // with that signal and leave the terminal restored.
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    PtySession session(KorvalProgram());
    ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
    ASSERT_TRUE(ReachMainMenu(session));
    session.SendSignal(signal);
    EXPECT_TRUE(EndedRestored(session, -1, signal));
  }
}

TEST(KorvalTerminal, CtrlCAndFunctionKeysAreKeysAtTheMenu) {
  // Ctrl-C, F5 and Ctrl+Up, each sent in one piece, are invalid choices, not an end.
  for (const std::string key : {"\x03", "\x1b[15~", "\x1b[1;5A"}) {
    // The first byte is dropped so no control character is printed; for Ctrl-C this leaves the
    // trace empty.
    SCOPED_TRACE("key " + std::string(key.begin() + 1, key.end()));
    PtySession session(KorvalProgram());
    ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
    ASSERT_TRUE(ReachMainMenu(session));
    session.SendKeys(key);
    // The whole sequence counts as one invalid key, not as Escape followed by more keys.
    ASSERT_TRUE(session.WaitForText("PLEASE TRY AGAIN.  Press any key to continue..."));
    EXPECT_TRUE(session.screen().Find(kInvalidChoice));
    // F1 (SS3) as the key that goes on: the menu again.
    session.SendKeys("\x1bOP");
    // Waiting first for the error text to vanish ensures the title found next comes from the
    // redrawn menu, not from the screen still showing.
    ASSERT_TRUE(session.WaitUntil([&] { return !session.screen().Find(kInvalidChoice); },
                                  "the menu drawn again"));
    ASSERT_TRUE(session.WaitForText(kMenuTitle));
    // Escape at the menu quits, so the terminal must come back as after any normal quit.
    session.SendKeys("\x1b");
    EXPECT_TRUE(EndedRestored(session, 0, 0));
  }
}

TEST(KorvalTerminal, SmallTerminalShowsANoticeUntilEnlarged) {
  // A 60 by 20 terminal, smaller than the 80 by 25 screen.
  PtySession session(KorvalProgram(), 60, 20);
  ASSERT_TRUE(session.WaitForText("KORVAL needs a terminal of at least 80 columns"));
  EXPECT_TRUE(session.screen().Find("60x20"));
  // A key typed meanwhile waits until the screen can be seen.
  session.SendKeys(" ");
  // Gives the program time to act on the key if it would; the output length recorded next marks
  // what was written before the resize.
  session.Pump(std::chrono::milliseconds(200));
  const std::size_t beforeEnlarging = session.output().size();
  // Enlarging to the full screen size ends the notice.
  session.Resize(kScreenColumns, kScreenRows);
  const auto menuOrDataEntry = [&] {
    return session.screen().Find(kMenuTitle) ||
           session.screen().Find("ENTER K OR F TO INDICATE YOUR CHOICE");
  };
  ASSERT_TRUE(session.WaitUntil(menuOrDataEntry, "the screen after the banner"));
  EXPECT_FALSE(session.screen().Find("KORVAL needs"));
  // The banner was shown before the key was taken.
  EXPECT_NE(session.output().find("continue...", beforeEnlarging), std::string::npos);
  // As in ReachMainMenu, Escape only when the data entry is asked, since at the menu it would
  // quit.
  if (!session.screen().Find(kMenuTitle)) session.SendKeys("\x1b");
  ASSERT_TRUE(session.WaitForText(kMenuTitle));
  const TerminalPosition title = *session.screen().Find(kMenuTitle);
  // The colours must be in force after the resize as well.
  EXPECT_EQ(session.screen().Cell(title.column, title.row).background, kBlue);
  session.SendKeys("\x1b");
  EXPECT_TRUE(EndedRestored(session, 0, 0));
}

// The most common window: the screen's rows 2 to 25 while the banner waits on row 25, rows 1 to
// 24 for the menu, and a typed line on the cursor's row wherever it is.
TEST(KorvalTerminal, EightyByTwentyFourShowsAWindowThatFollowsTheCursor) {
  ProgramLaunch launch = KorvalProgram();
  // Lets the bare file name typed later resolve to the example data file.
  launch.workingDirectory = KORVAL_SOURCE_DIR "/data/examples";
  // 80 columns by kLeastRows, one row short of the screen.
  PtySession session(launch, kScreenColumns, kLeastRows);
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  EXPECT_FALSE(session.screen().Find("KORVAL needs"));
  const ScreenConsole banner = ExpectedBannerScreen(true);
  // The model's cursor waits on the last screen row, so the visible window is model rows 2 to 25:
  // terminal row r shows model row r + 1.
  ASSERT_EQ(banner.screen().row(), kScreenRows);
  for (int row = 1; row <= kLeastRows; ++row) {
    EXPECT_EQ(session.screen().TrimmedRow(row), banner.screen().TrimmedRow(row + 1))
        << "row " << row;
  }
  EXPECT_EQ(session.screen().Cursor(), (TerminalPosition{banner.screen().column(), kLeastRows}));
  EXPECT_EQ(session.screen().Cell(kScreenColumns, kLeastRows).background, kBlue);

  // At the menu the window moves back to the top: terminal row r shows menu row r, and the blank
  // last row is not compared.
  ASSERT_TRUE(ReachMainMenu(session));
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.screen().TrimmedRow(kMenuPromptRow) == kMenuRows[kMenuPromptRow - 1]; },
      "the menu's last row"));
  for (int row = 1; row <= kLeastRows; ++row) {
    EXPECT_EQ(session.screen().TrimmedRow(row), kMenuRows[static_cast<std::size_t>(row - 1)])
        << "row " << row;
  }

  // Data from a file: the name typed stays in view with the cursor after it.
  session.SendKeys("1");
  ASSERT_TRUE(session.WaitForText("ENTER K OR F TO INDICATE YOUR CHOICE"));
  session.SendKeys("F");
  ASSERT_TRUE(session.WaitForText("WHAT IS THE NAME OF THE FILE"));
  const std::string name = "cooling.dat";
  session.SendKeys(name);
  ASSERT_TRUE(session.WaitForText(name));
  // The typed name must be echoed and stay in view, with the cursor just past its last character.
  const TerminalPosition typed = *session.screen().Find(name);
  EXPECT_EQ(session.screen().Cursor(),
            (TerminalPosition{typed.column + static_cast<int>(name.size()), typed.row}));
  session.SendKeys("\r");
  ASSERT_TRUE(session.WaitForText(kMenuTitle));
  // A listing page waits for a key on its last row, which is in view.
  session.SendKeys("2");
  ASSERT_TRUE(session.WaitForText("ENTER S OR P TO INDICATE YOUR CHOICE:"));
  // Two keys for the two questions of the listing, sent together.
  session.SendKeys("SD");
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  EXPECT_TRUE(session.screen().Find("   1           0.00000          89.90000"));
  // The listing waits on the row that shows its key prompt, so that row is in view.
  EXPECT_EQ(session.screen().Cursor().row,
            session.screen().Find("Press any key to continue...")->row);
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForText("WITHOUT PRESSING Y FIRST.)"));
  // Escape leaves the question shown after the listing and returns to the menu.
  session.SendKeys("\x1b");
  ASSERT_TRUE(session.WaitForText(kMenuTitle));
  session.SendKeys("6");
  EXPECT_TRUE(EndedRestored(session, 0, 0));
}

// A large window: the screen in its middle, the margin in the terminal's own colours.
TEST(KorvalTerminal, LargeTerminalCentresTheScreen) {
  constexpr int kColumns = 160;
  constexpr int kRows = 50;
  // (160 - 80) / 2 = 40 columns and (50 - 25) / 2 = 12 rows of margin, so the screen covers
  // columns 41 to 120 and rows 13 to 37.
  constexpr int kLeft = (kColumns - kScreenColumns) / 2;
  constexpr int kTop = (kRows - kScreenRows) / 2;
  PtySession session(KorvalProgram(), kColumns, kRows);
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  const ScreenConsole banner = ExpectedBannerScreen(true);
  for (int row = 1; row <= kScreenRows; ++row) {
    // Row() is a 0-based string, so substr at kLeft starts at column kLeft + 1, the screen's first
    // column.
    EXPECT_EQ(session.screen().Row(kTop + row).substr(kLeft, kScreenColumns),
              banner.screen().Row(row))
        << "row " << row;
  }
  EXPECT_EQ(session.screen().Cursor(),
            (TerminalPosition{kLeft + banner.screen().column(), kTop + banner.screen().row()}));
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      // Cells inside the centred screen must be blue; every margin cell must keep the default
      // background and hold only a space.
      const bool inside = column > kLeft && column <= kLeft + kScreenColumns && row > kTop &&
                          row <= kTop + kScreenRows;
      const TerminalCell cell = session.screen().Cell(column, row);
      ASSERT_EQ(cell.background, inside ? kBlue : kDefaultColor)
          << "column " << column << ", row " << row;
      if (!inside) {
        ASSERT_EQ(cell.text, " ") << "column " << column << ", row " << row;
      }
    }
  }

  ASSERT_TRUE(ReachMainMenu(session));
  // The menu title begins after 23 spaces, at column 24 of the screen, on its first row.
  EXPECT_EQ(session.screen().Find(kMenuTitle), (TerminalPosition{kLeft + 24, kTop + 1}));
  session.SendKeys("\x1b");
  EXPECT_TRUE(EndedRestored(session, 0, 0));
}

// Typed lines keep every character, as UTF-8: a file name outside Latin-1 loads, and a number
// with a letter in it names the letter whole.
TEST(KorvalTerminal, TypedLinesKeepCharactersBeyondLatin1) {
  TempFolder folder;
  // Each name part needs a different UTF-8 length: é two bytes, € three, the last character three.
  const std::string name = "donn\u00e9es \u20ac \u6570.dat";
  // Three points in the same format a save writes, opening with the N line.
  folder.Write(name, "N\r\n1 2\r\n2 3\r\n3 5\r\n");
  ProgramLaunch launch = KorvalProgram();
  // An empty path gives the folder itself, so the name typed next is looked up there.
  launch.workingDirectory = folder.Path("");
  PtySession session(launch);
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  session.SendKeys(" F");
  ASSERT_TRUE(session.WaitForText("as well as the name of the file itself.)"));
  session.SendKeys(name + "\r");
  ASSERT_TRUE(session.WaitForText(kMenuTitle));
  session.SendKeys("2SD");
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  // The third point of the file proves the whole file was read under that name.
  EXPECT_TRUE(session.screen().Find("   3           3.00000           5.00000"));
  session.SendKeys(" \x1b");
  ASSERT_TRUE(session.WaitForText(kMenuTitle));
  session.SendKeys("1K");
  ASSERT_TRUE(session.WaitForText("ENTER THE NUMBER OF DATA POINTS:"));
  // é is two bytes in UTF-8 but one character: the message must name it whole and count it as
  // position 2, not split its bytes.
  session.SendKeys("1\u00e9\r");
  ASSERT_TRUE(session.WaitForText("The character \"\u00e9\" was detected at position 2"));
  session.SendKeys("2");
  ASSERT_TRUE(session.WaitForText(kMenuTitle));
  // Escape at the menu quits with the terminal restored.
  session.SendKeys("\x1b");
  EXPECT_TRUE(EndedRestored(session, 0, 0));
}

}  // namespace
}  // namespace korval
