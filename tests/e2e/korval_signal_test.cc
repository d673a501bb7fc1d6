// The real korval program in a pseudo-terminal: signals that end it wherever it waits, Ctrl-C
// as a key, and terminals too small for its screen.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "support/pty_session.h"
#include "support/screen_texts.h"
#include "support/virtual_terminal.h"

namespace korval {
namespace {

// Taller than the program's 25 rows, so that a scroll region left at rows 1 to 25 shows.
constexpr int kColumns = 80;
constexpr int kRows = 30;
constexpr std::string_view kFileQuestion = "as well as the name of the file itself.)";

// Run in the data folder, where the graph's support files are and the examples below it; no
// desktop, and graphs shown in the terminal itself as half-block cells.
ProgramLaunch KorvalInDataFolder() {
  ProgramLaunch launch = KorvalProgram();
  launch.workingDirectory = KORVAL_SOURCE_DIR "/data";
  launch.environment.insert(launch.environment.end(), {{"DISPLAY", ""},
                                                       {"WAYLAND_DISPLAY", ""},
                                                       {"KORVAL_ADAPTER", "vga"},
                                                       {"KORVAL_PRESENTER", "blocks"}});
  return launch;
}

::testing::AssertionResult ReachSourceQuestion(PtySession& session) {
  if (auto shown = session.WaitForText(kKeyPrompt); !shown) return shown;
  session.SendKeys(" ");
  return session.WaitForText(kSourceQuestion);
}

::testing::AssertionResult TypeFileNameStart(PtySession& session) {
  if (auto reached = ReachSourceQuestion(session); !reached) return reached;
  session.SendKeys("F");
  if (auto asked = session.WaitForText(kFileQuestion); !asked) return asked;
  session.SendKeys("examp");
  return session.WaitForText(") examp");
}

// A data file, a straight-line fit shown on the screen, and its graph on show.
::testing::AssertionResult ShowGraph(PtySession& session) {
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"F", std::string(kFileQuestion)},
      {"examples/cooling.dat\r", std::string(kMenuPrompt)},
      {"4", "A THROUGH J TO INDICATE YOUR CHOICE."},
      {"A", "ENTER S OR P TO INDICATE YOUR CHOICE"},
      {"S", "ENTER D OR S TO INDICATE YOUR CHOICE:"},
      {"D", std::string(kKeyPrompt)},
      {" ", "VALUES (Y/N)?"},
      {"N", "WITHOUT PRESSING Y FIRST.)"},
      {"\r", "Enter Y or N to indicate your choice:"},
      {"Y", "Do you want to use CGA resolution"},
      {"N", "DO YOU WANT TO ENTER A TITLE FOR THE GRAPH"},
  };
  if (auto reached = ReachSourceQuestion(session); !reached) return reached;
  for (const auto& [keys, next] : steps) {
    session.SendKeys(keys);
    if (auto shown = session.WaitForText(next); !shown) return shown;
  }
  session.SendKeys("N");
  // The picture is whole: a 640 x 480 screen takes at least 67 x 25 cells.
  return session.WaitUntil([&] { return session.screen().CountCells(kHalfBlock) >= 67 * 25; },
                           "the graph in half-block cells");
}

// The program ended by `signal`, and the terminal is as a shell expects it: line editing and
// echo on, the main screen, default colours, and the whole screen as scroll region.
::testing::AssertionResult EndedByWithTerminalRestored(PtySession& session, int signal) {
  const std::optional<ProcessEnd> end = session.WaitForExit();
  if (!end) return ::testing::AssertionFailure() << "still running\n" << session.Dump();
  if (end->signal != signal) {
    return ::testing::AssertionFailure()
           << "ended with exit code " << end->exitCode << " and signal " << end->signal << "\n"
           << session.Dump();
  }
  const TerminalModes modes = session.Modes();
  if (!modes.canonical || !modes.echo) {
    return ::testing::AssertionFailure() << "the terminal was left without line editing or echo";
  }
  if (session.alternateScreen()) {
    return ::testing::AssertionFailure() << "the alternate screen is still shown";
  }
  // What the shell writes next: a mark at the top, text at the bottom row, then a line end
  // there, which scrolls the whole screen only when no scroll region is left in force.
  VirtualTerminal after(kColumns, kRows);
  after.Feed(session.output());
  after.Feed("\x1b[1;1HTOP\x1b[" + std::to_string(kRows) + ";1Hshell$ \r\n");
  if (after.TrimmedRow(1).starts_with("TOP")) {
    return ::testing::AssertionFailure() << "the scroll region was left in force";
  }
  const TerminalCell shell = after.Cell(1, kRows - 1);
  if (shell.text != "s" || shell.foreground != kDefaultColor || shell.background != kDefaultColor) {
    return ::testing::AssertionFailure()
           << "text written after the end is not in the default colours (cell \"" << shell.text
           << "\", colours " << shell.foreground << "/" << shell.background << ")";
  }
  return ::testing::AssertionSuccess();
}

struct Waiting {
  const char* what;
  std::function<::testing::AssertionResult(PtySession&)> reach;
};

TEST(KorvalSignals, EndTheProgramAndRestoreTheTerminalWhereverItWaits) {
  const std::vector<Waiting> places = {
      {"a dialogue waiting for a key", ReachSourceQuestion},
      {"a file name half typed", TypeFileNameStart},
      {"a graph on show", ShowGraph},
  };
  for (const Waiting& place : places) {
    for (const int signal : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(place.what) + ", signal " + std::to_string(signal));
      PtySession session(KorvalInDataFolder(), kColumns, kRows);
      ASSERT_TRUE(place.reach(session));
      EXPECT_TRUE(session.alternateScreen());
      session.SendSignal(signal);
      EXPECT_TRUE(EndedByWithTerminalRestored(session, signal));
    }
  }
}

// From the main menu, 6 ends the program with status 0.
::testing::AssertionResult QuitsFromTheMenu(PtySession& session) {
  if (auto shown = session.WaitForText(kMenuPrompt); !shown) return shown;
  session.SendKeys("6");
  const std::optional<ProcessEnd> end = session.WaitForExit();
  if (!end || end->exitCode != 0) {
    return ::testing::AssertionFailure() << "did not end with status 0\n" << session.Dump();
  }
  return ::testing::AssertionSuccess();
}

TEST(KorvalSignals, EverySignalThatEndsTheProgramRestoresTheTerminalFirst) {
  const int signals[] = {SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM, SIGVTALRM,
                         SIGPROF,   SIGXCPU, SIGSYS,  SIGTRAP,  SIGPWR,  SIGIO,
                         SIGSTKFLT, SIGPIPE, SIGABRT, SIGRTMIN, SIGRTMAX};
  for (const int signal : signals) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    PtySession session(KorvalInDataFolder(), kColumns, kRows);
    ASSERT_TRUE(ReachSourceQuestion(session));
    session.SendSignal(signal);
    EXPECT_TRUE(EndedByWithTerminalRestored(session, signal));
  }
}

// A write beyond the file size limit fails like any other instead of ending the program.
TEST(KorvalSignals, FileSizeSignalIsIgnored) {
  PtySession session(KorvalInDataFolder(), kColumns, kRows);
  ASSERT_TRUE(ReachSourceQuestion(session));
  session.SendSignal(SIGXFSZ);
  session.Pump(std::chrono::milliseconds(200));
  ASSERT_TRUE(session.running());
  session.SendKeys("\x1b");
  EXPECT_TRUE(QuitsFromTheMenu(session));
}

::testing::AssertionResult InRawModeOnTheAlternateScreen(PtySession& session) {
  return session.WaitUntil(
      [&] {
        const TerminalModes modes = session.Modes();
        return session.alternateScreen() && !modes.canonical && !modes.echo;
      },
      "raw mode on the alternate screen");
}

// The rows of the program's screen, which a repaint must bring back exactly.
std::vector<std::string> ScreenRows(const PtySession& session) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kRows; ++row) rows.push_back(session.screen().TrimmedRow(row));
  return rows;
}

TEST(KorvalSuspend, StopAskedForGivesTheTerminalBackAndGoingOnTakesItAgain) {
  PtySession session(KorvalInDataFolder(), kColumns, kRows, PtyStart::kShellJob);
  ASSERT_TRUE(ReachSourceQuestion(session));
  const std::vector<std::string> before = ScreenRows(session);
  session.SendSignal(SIGTSTP);
  ASSERT_TRUE(session.WaitForStop());
  // Stopped with the user's screen and modes, as a shell expects them.
  session.Pump(std::chrono::milliseconds(50));
  EXPECT_FALSE(session.alternateScreen());
  EXPECT_TRUE(session.Modes().canonical);
  EXPECT_TRUE(session.Modes().echo);

  session.ShellTakesTheTerminal("\n[1]+  Stopped                 korval\n$ fg\nkorval\n");
  session.SendSignal(SIGCONT);
  ASSERT_TRUE(InRawModeOnTheAlternateScreen(session));
  ASSERT_TRUE(
      session.WaitUntil([&] { return ScreenRows(session) == before; }, "the screen drawn again"));
  // Keys are single keys again: K answers the question without Enter.
  session.SendKeys("K");
  ASSERT_TRUE(session.WaitForText("ENTER THE NUMBER OF DATA POINTS:"));
  session.SendKeys("0\r");
  ASSERT_TRUE(session.WaitForText("WEIGHTING FACTORS"));
  session.SendKeys("\x1b");
  EXPECT_TRUE(QuitsFromTheMenu(session));
  EXPECT_FALSE(session.alternateScreen());
  EXPECT_TRUE(session.Modes().canonical);
}

// SIGSTOP cannot be caught: the shell finds the program's modes and screen, puts its own modes
// back and writes on the screen. Going on, the program takes the terminal again and draws
// what it showed, text or graph.
TEST(KorvalSuspend, GoingOnAfterAnyStopTakesTheTerminalAndDrawsTheScreenAgain) {
  const std::vector<Waiting> places = {
      {"a file name half typed", TypeFileNameStart},
      {"a graph on show", ShowGraph},
  };
  for (const Waiting& place : places) {
    SCOPED_TRACE(place.what);
    PtySession session(KorvalInDataFolder(), kColumns, kRows, PtyStart::kShellJob);
    ASSERT_TRUE(place.reach(session));
    session.Pump(std::chrono::milliseconds(100));
    const std::vector<std::string> before = ScreenRows(session);
    session.SendSignal(SIGSTOP);
    ASSERT_TRUE(session.WaitForStop());
    session.ShellTakesTheTerminal("\x1b[2J\x1b[H[1]+  Stopped                 korval\n$ fg\n");
    ASSERT_FALSE(session.screen().Find("korval\u2580"));
    session.SendSignal(SIGCONT);
    ASSERT_TRUE(InRawModeOnTheAlternateScreen(session));
    ASSERT_TRUE(
        session.WaitUntil([&] { return ScreenRows(session) == before; }, "the screen drawn again"));
    EXPECT_FALSE(session.screen().Find("Stopped"));
  }
}

TEST(KorvalSignals, EndTheProgramWhileTheSizeNoticeIsShown) {
  PtySession session(KorvalInDataFolder(), 60, 20);
  ASSERT_TRUE(session.WaitForText("KORVAL needs a terminal of at least 80 columns"));
  session.SendSignal(SIGTERM);
  const std::optional<ProcessEnd> end = session.WaitForExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->signal, SIGTERM);
  EXPECT_TRUE(session.Modes().canonical);
  EXPECT_TRUE(session.Modes().echo);
  EXPECT_FALSE(session.alternateScreen());
}

TEST(KorvalCtrlC, IsAKeyInQuestionsAndIgnoredInTypedLines) {
  PtySession session(KorvalInDataFolder(), kColumns, kRows);
  ASSERT_TRUE(ReachSourceQuestion(session));
  // At a question it is a wrong answer: the question comes again.
  session.SendKeys("\x03");
  ASSERT_TRUE(session.WaitForText("YOU DID NOT ENTER EITHER K or F"));
  EXPECT_TRUE(session.running());
  // In a typed line it is no character: the name typed around it loads the file.
  session.SendKeys("F");
  ASSERT_TRUE(session.WaitForText(kFileQuestion));
  session.SendKeys(
      "examples/\x03"
      "cooling.dat\r");
  ASSERT_TRUE(session.WaitForText(kMenuPrompt));
  session.SendKeys("2");
  ASSERT_TRUE(session.WaitForText("ENTER S OR P TO INDICATE YOUR CHOICE:"));
  session.SendKeys("SD");
  ASSERT_TRUE(session.WaitForText(kKeyPrompt));
  // The listing of the file's first point.
  EXPECT_TRUE(session.screen().Find("   1           0.00000          89.90000"));
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForText("WITHOUT PRESSING Y FIRST.)"));
  session.SendKeys("\x1b");
  ASSERT_TRUE(session.WaitForText(kMenuPrompt));
  session.SendKeys("6");
  const std::optional<ProcessEnd> end = session.WaitForExit();
  ASSERT_TRUE(end.has_value()) << session.Dump();
  EXPECT_EQ(end->exitCode, 0);
}

TEST(KorvalSmallTerminal, OneColumnOrRowShortGetsTheNotice) {
  for (const auto& [columns, rows] : {std::pair{79, 25}, std::pair{80, 23}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    PtySession session(KorvalInDataFolder(), columns, rows);
    ASSERT_TRUE(session.WaitForText("KORVAL needs a terminal of at least 80 columns and 24 rows"));
    EXPECT_TRUE(session.screen().Find(std::to_string(columns) + "x" + std::to_string(rows)));
  }
  // 80 x 24 is enough: the screen is shown in a window of 24 rows.
  PtySession session(KorvalInDataFolder(), 80, 24);
  ASSERT_TRUE(session.WaitForText(kKeyPrompt));
  EXPECT_FALSE(session.screen().Find("KORVAL needs"));
}

TEST(KorvalSmallTerminal, ShrinkingShowsTheNoticeAndGrowingBringsTheScreenBack) {
  PtySession session(KorvalInDataFolder(), kColumns, kRows);
  ASSERT_TRUE(ReachSourceQuestion(session));
  session.Resize(70, 25);
  ASSERT_TRUE(session.WaitForText("KORVAL needs a terminal of at least 80 columns"));
  EXPECT_FALSE(session.screen().Find(kSourceQuestion));
  session.Resize(kColumns, kRows);
  ASSERT_TRUE(session.WaitForText(kSourceQuestion));
  EXPECT_FALSE(session.screen().Find("KORVAL needs"));
  // The dialogue still waits where it was.
  session.SendKeys("\x1b");
  ASSERT_TRUE(session.WaitForText(kMenuPrompt));
  session.SendKeys("6");
  const std::optional<ProcessEnd> end = session.WaitForExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, 0);
}

}  // namespace
}  // namespace korval
