// The real korval program in a pseudo-terminal, seen through a terminal emulator.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/startup.h"
#include "support/pty_session.h"
#include "support/screen_console.h"
#include "ui/prompts.h"

namespace korval {
namespace {

constexpr int kYellow = 14;
constexpr int kBlue = 1;
constexpr std::string_view kTitle = "PROGRAM KORVAL v. 1.5";
constexpr std::string_view kMenuTitle = "HERE ARE YOUR OPTIONS AT THIS POINT";
constexpr std::string_view kInvalidChoice =
    "YOU DID NOT ENTER 1, 2, 3, 4, 5, or 6.  These are the only valid responses.";

// The screen after the banner and its key prompt, as the program's own shadow screen model
// computes it.
ScreenConsole ExpectedBannerScreen(bool colors) {
  ScreenConsole expected;
  if (colors) {
    expected.SetColors(kYellow, kBlue);
    expected.ClearScreen();
  }
  WriteBanner(expected);
  expected.PressKeys(" ");
  PressAnyKey(expected, 'Y');
  return expected;
}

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
constexpr int kMenuPromptRow = 21;

// From the banner's key prompt to the main menu: a key, then the start-up data entry, which
// Escape leaves.
::testing::AssertionResult ReachMainMenu(PtySession& session) {
  session.SendKeys(" ");
  const auto dataEntryOrMenu = [&] {
    return session.screen().Find(kMenuTitle) ||
           session.screen().Find("ENTER K OR F TO INDICATE YOUR CHOICE");
  };
  if (auto reached = session.WaitUntil(dataEntryOrMenu, "the data entry or the menu"); !reached) {
    return reached;
  }
  if (!session.screen().Find(kMenuTitle)) session.SendKeys("\x1b");
  return session.WaitForText(kMenuTitle);
}

::testing::AssertionResult EndedRestored(PtySession& session, int exitCode, int signal) {
  const std::optional<ProcessEnd> end = session.WaitForExit();
  if (!end) return ::testing::AssertionFailure() << "still running\n" << session.Dump();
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

TEST(KorvalTerminal, BannerInYellowOnBlueAtItsShadowScreenPlace) {
  PtySession session(KorvalProgram());
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  EXPECT_TRUE(session.alternateScreen());
  EXPECT_FALSE(session.Modes().canonical);
  EXPECT_FALSE(session.Modes().echo);

  const ScreenConsole expected = ExpectedBannerScreen(true);
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(session.screen().TrimmedRow(row), expected.screen().TrimmedRow(row)) << "row " << row;
  }
  // The title is written on row 7; the banner's 27 line ends from row 1 scroll the screen
  // 27 - 24 = 3 rows up, so it stands on row 4.
  const int titleRow = 7 - (27 - (kScreenRows - 1));
  EXPECT_EQ(session.screen().Find(kTitle), (TerminalPosition{30, titleRow}));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const TerminalCell cell = session.screen().Cell(column, row);
      ASSERT_EQ(cell.foreground, kYellow) << "column " << column << ", row " << row;
      ASSERT_EQ(cell.background, kBlue) << "column " << column << ", row " << row;
    }
  }
  EXPECT_EQ(session.screen().Cursor(),
            (TerminalPosition{expected.screen().column(), expected.screen().row()}));
}

TEST(KorvalTerminal, BwStartKeepsTheTerminalsOwnColours) {
  PtySession session(KorvalProgram({"BW"}));
  ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
  const ScreenConsole expected = ExpectedBannerScreen(false);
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
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.screen().TrimmedRow(kMenuPromptRow) == kMenuRows[kMenuPromptRow - 1]; },
      "the menu's last row"));
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(session.screen().TrimmedRow(row), kMenuRows[static_cast<std::size_t>(row - 1)])
        << "row " << row;
  }
  // After the prompt and its blank.
  const int promptEnd = static_cast<int>(kMenuRows[kMenuPromptRow - 1].size()) + 1;
  EXPECT_EQ(session.screen().Cursor(), (TerminalPosition{promptEnd + 1, kMenuPromptRow}));
  const TerminalCell corner = session.screen().Cell(kScreenColumns, kScreenRows);
  EXPECT_EQ(corner.foreground, kYellow);
  EXPECT_EQ(corner.background, kBlue);
}

TEST(KorvalTerminal, EscapeAndSixQuitWithTheTerminalRestored) {
  for (const std::string quit : {"\x1b", "6"}) {
    SCOPED_TRACE("quit key " + std::to_string(quit[0]));
    PtySession session(KorvalProgram());
    ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
    ASSERT_TRUE(ReachMainMenu(session));
    session.SendKeys(quit);
    EXPECT_TRUE(EndedRestored(session, 0, 0));
    // A normal quit leaves nothing on the user's own screen.
    EXPECT_EQ(session.screen().Text(), std::string(kScreenRows, '\n'));
  }
}

TEST(KorvalTerminal, EndingSignalsRestoreTheTerminal) {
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
    SCOPED_TRACE("key " + std::string(key.begin() + 1, key.end()));
    PtySession session(KorvalProgram());
    ASSERT_TRUE(session.WaitForText("Press any key to continue..."));
    ASSERT_TRUE(ReachMainMenu(session));
    session.SendKeys(key);
    ASSERT_TRUE(session.WaitForText("PLEASE TRY AGAIN.  Press any key to continue..."));
    EXPECT_TRUE(session.screen().Find(kInvalidChoice));
    // F1 (SS3) as the key that goes on: the menu again.
    session.SendKeys("\x1bOP");
    ASSERT_TRUE(session.WaitUntil([&] { return !session.screen().Find(kInvalidChoice); },
                                  "the menu drawn again"));
    ASSERT_TRUE(session.WaitForText(kMenuTitle));
    session.SendKeys("\x1b");
    EXPECT_TRUE(EndedRestored(session, 0, 0));
  }
}

TEST(KorvalTerminal, SmallTerminalShowsANoticeUntilEnlarged) {
  PtySession session(KorvalProgram(), 60, 20);
  ASSERT_TRUE(session.WaitForText("KORVAL needs a terminal of at least 80 columns"));
  EXPECT_TRUE(session.screen().Find("60x20"));
  // Keys still work meanwhile.
  session.SendKeys(" ");
  session.Pump(std::chrono::milliseconds(200));
  session.Resize(kScreenColumns, kScreenRows);
  const auto menuOrDataEntry = [&] {
    return session.screen().Find(kMenuTitle) ||
           session.screen().Find("ENTER K OR F TO INDICATE YOUR CHOICE");
  };
  ASSERT_TRUE(session.WaitUntil(menuOrDataEntry, "the screen after the banner"));
  EXPECT_FALSE(session.screen().Find("KORVAL needs"));
  if (!session.screen().Find(kMenuTitle)) session.SendKeys("\x1b");
  ASSERT_TRUE(session.WaitForText(kMenuTitle));
  const TerminalPosition title = *session.screen().Find(kMenuTitle);
  EXPECT_EQ(session.screen().Cell(title.column, title.row).background, kBlue);
  session.SendKeys("\x1b");
  EXPECT_TRUE(EndedRestored(session, 0, 0));
}

}  // namespace
}  // namespace korval
