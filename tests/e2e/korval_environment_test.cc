// The real korval program as a Unix program: its command line, its environment variables and
// its ways of running without the full screen (a dumb terminal, output into a pipe).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pty_session.h"
#include "support/screen_texts.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

// These values match the yellow text and blue background that the banner test expects at the
// title.
constexpr int kYellow = 14;
constexpr int kBlue = 1;

// The extra variables are appended after KorvalProgram's own environment entries, so a test only
// lists what it changes.
ProgramLaunch KorvalWith(std::vector<std::pair<std::string, std::string>> environment,
                         std::vector<std::string> arguments = {}) {
  ProgramLaunch launch = KorvalProgram(std::move(arguments));
  launch.environment.insert(launch.environment.end(), environment.begin(), environment.end());
  return launch;
}

// The program ended with `exitCode` and never changed the terminal: no escape sequence
// written, no alternate screen, line editing and echo as they were.
::testing::AssertionResult EndedWithoutTouchingTheScreen(PtySession& session, int exitCode) {
  // The process must have ended before its output and terminal modes are final, so the exit is
  // checked first.
  const std::optional<ProcessEnd> end = session.WaitForExit();
  if (!end) return ::testing::AssertionFailure() << "still running\n" << session.Dump();
  if (end->exitCode != exitCode) {
    return ::testing::AssertionFailure() << "exit code " << end->exitCode << "\n" << session.Dump();
  }
  // Any ESC byte at all in the output counts as touching the screen, as does leaving the alternate
  // screen on.
  if (session.output().find('\x1b') != std::string::npos || session.alternateScreen()) {
    return ::testing::AssertionFailure() << "escape sequences written:\n" << session.Dump();
  }
  if (!session.Modes().canonical || !session.Modes().echo) {
    return ::testing::AssertionFailure() << "the terminal was left without line editing or echo";
  }
  return ::testing::AssertionSuccess();
}

// From the banner to the menu and out, one key at a time with no Enter after them: a key, Escape
// at the data entry's question, 6.
::testing::AssertionResult RunThroughWithSingleKeys(PtySession& session) {
  // A failed wait is returned as it stands, so the report names the text that never appeared.
  if (auto shown = session.WaitForText(kKeyPrompt); !shown) return shown;
  session.SendKeys(" ");
  if (auto asked = session.WaitForText(kSourceQuestion); !asked) return asked;
  session.SendKeys("\x1b");
  if (auto menu = session.WaitForText(kMenuPrompt); !menu) return menu;
  // No wait for the exit here; each caller checks the exit status itself.
  session.SendKeys("6");
  return ::testing::AssertionSuccess();
}

TEST(KorvalCommandLine, HelpAndVersionPrintWithoutTouchingTheScreen) {
  PtySession help(KorvalProgram({"--help"}));
  EXPECT_TRUE(EndedWithoutTouchingTheScreen(help, 0));
  EXPECT_NE(help.output().find("Usage: korval [BW]"), std::string::npos) << help.output();
  EXPECT_NE(help.output().find("man korval"), std::string::npos);

  // Also after the colour argument.
  PtySession version(KorvalProgram({"BW", "--version"}));
  EXPECT_TRUE(EndedWithoutTouchingTheScreen(version, 0));
  // Through the pseudo-terminal the version line ends in "\r\n", while the piped run below gets a
  // bare "\n".
  EXPECT_EQ(version.output(), "korval " KORVAL_VERSION "\r\n");
}

TEST(KorvalCommandLine, BothProgramsPrintTheSameVersion) {
  const PipedRun korval = RunPiped(KorvalProgram({"--version"}), "");
  const PipedRun fit =
      RunPiped({KORVAL_BINARY_DIR "/korval-fit", {"--version"}, {}, "", {}, {}}, "");
  EXPECT_EQ(korval.output, "korval " KORVAL_VERSION "\n");
  EXPECT_EQ(fit.output, "korval-fit " KORVAL_VERSION "\n");
}

// An unknown adapter ends the program with status 2 before any screen set-up, and the message
// lists the accepted names.
TEST(KorvalEnvironment, AdapterNamesInAnyCaseAndUnknownOnesRefusedAtStart) {
  PtySession unknown(KorvalWith({{"KORVAL_ADAPTER", "svga"}}));
  EXPECT_TRUE(EndedWithoutTouchingTheScreen(unknown, 2));
  EXPECT_EQ(unknown.output(),
            "korval: unknown KORVAL_ADAPTER 'svga' (cga, ega, vga, hercules, att, pc3270 or "
            "none)\r\n");

  // Upper, mixed and lower case all pass, including "NONE"; each run must still reach the menu and
  // exit with status 0.
  for (const std::string name : {"VGA", "Hercules", "NONE"}) {
    SCOPED_TRACE(name);
    PtySession known(KorvalWith({{"KORVAL_ADAPTER", name}}));
    EXPECT_TRUE(RunThroughWithSingleKeys(known));
    const std::optional<ProcessEnd> end = known.WaitForExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->exitCode, 0);
  }
}

TEST(KorvalEnvironment, PresenterNamesInAnyCaseAndUnknownOnesRefusedAtStart) {
  PtySession unknown(KorvalWith({{"KORVAL_PRESENTER", "ascii"}}));
  EXPECT_TRUE(EndedWithoutTouchingTheScreen(unknown, 2));
  EXPECT_EQ(unknown.output(),
            "korval: unknown KORVAL_PRESENTER 'ascii' (sixel, kitty, iterm, window, cells or "
            "blocks)\r\n");

  // An empty value is accepted as well as names in any case.
  for (const std::string name : {"Cells", "blocks", ""}) {
    SCOPED_TRACE(name);
    PtySession known(KorvalWith({{"KORVAL_PRESENTER", name}}));
    EXPECT_TRUE(RunThroughWithSingleKeys(known));
    const std::optional<ProcessEnd> end = known.WaitForExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->exitCode, 0);
  }
}

TEST(KorvalEnvironment, NoColorKeepsTheTerminalsColoursUnlessEmpty) {
  struct Case {
    std::string value;
    int text;
    int background;
  };
  // A NO_COLOR of "1" leaves the title in the terminal's default colours, while an empty NO_COLOR
  // keeps yellow on blue.
  for (const Case& c : {Case{"1", kDefaultColor, kDefaultColor}, Case{"", kYellow, kBlue}}) {
    SCOPED_TRACE("NO_COLOR=" + c.value);
    PtySession session(KorvalWith({{"NO_COLOR", c.value}}));
    ASSERT_TRUE(session.WaitForText(kKeyPrompt));
    // The title must be on the screen here, since Find's result is dereferenced without a check.
    const TerminalPosition title = *session.screen().Find(kTitle);
    const TerminalCell cell = session.screen().Cell(title.column, title.row);
    EXPECT_EQ(cell.foreground, c.text);
    EXPECT_EQ(cell.background, c.background);
  }
}

// TERM=dumb or no TERM at all: one line that says so, then plain text with single keys, and
// typed lines edited with Backspace.
TEST(KorvalEnvironment, DumbOrUnknownTerminalGetsPlainText) {
  ProgramLaunch dumb = KorvalWith({{"TERM", "dumb"}});
  ProgramLaunch unset = KorvalProgram();
  unset.unsetEnvironment = {"TERM"};
  for (ProgramLaunch launch : {dumb, unset}) {
    SCOPED_TRACE(launch.unsetEnvironment.empty() ? "TERM=dumb" : "no TERM");
    launch.workingDirectory = KORVAL_SOURCE_DIR "/data/examples";
    PtySession session(launch);
    ASSERT_TRUE(session.WaitForText(kKeyPrompt));
    // Even in plain text the terminal is switched out of line editing and echo, so that single
    // keys arrive without Enter.
    EXPECT_FALSE(session.Modes().canonical);
    EXPECT_FALSE(session.Modes().echo);
    const std::string& output = session.output();
    const std::size_t notice = output.find(": korval runs in plain text.\r\n");
    ASSERT_NE(notice, std::string::npos) << output;
    // The notice line ends before the title appears.
    EXPECT_LT(output.find('\n'), output.find(kTitle));
    // Searching backwards from the notice and landing at 0 means the output starts with "korval:
    // ", so the notice is the first line.
    EXPECT_EQ(output.rfind("korval: ", notice), 0u) << output;

    session.SendKeys(" ");
    ASSERT_TRUE(session.WaitForText(kSourceQuestion));
    session.SendKeys("F");
    ASSERT_TRUE(session.WaitForText("as well as the name of the file itself.)"));
    // The DEL byte erases the typed X, so the name read is cooling.dat.
    session.SendKeys("coolingX\x7f.dat\r");
    ASSERT_TRUE(session.WaitForText(kMenuPrompt));
    session.SendKeys("6");
    EXPECT_TRUE(EndedWithoutTouchingTheScreen(session, 0));
    // No search message appears, which shows the edited name found the file in the working
    // directory.
    EXPECT_EQ(session.output().find("The search for file"), std::string::npos);
  }
}

// korval | tee log: the keys still come one at a time from the terminal; the log is plain text.
TEST(KorvalEnvironment, OutputIntoAPipeStillReadsSingleKeysFromTheTerminal) {
  TempFolder folder;
  ProgramLaunch launch = KorvalProgram();
  // The program path is single-quoted inside the shell command, and tee writes the log into the
  // temporary folder.
  launch.arguments = {"-c", "'" + launch.program + "' | tee '" + folder.Path("log") + "'"};
  launch.program = "/bin/sh";
  PtySession session(launch);
  ASSERT_TRUE(session.WaitForText(kTitle));
  // With standard output going into a pipe, the terminal is still taken out of line editing, so
  // keys are still read one at a time.
  EXPECT_FALSE(session.Modes().canonical);
  EXPECT_TRUE(RunThroughWithSingleKeys(session));
  EXPECT_TRUE(EndedWithoutTouchingTheScreen(session, 0));
  const std::string log = TempFolder::Read(folder.Path("log"));
  EXPECT_NE(log.find("                             PROGRAM KORVAL v. 1.5\n"), std::string::npos);
  EXPECT_NE(log.find("               ENTER 1, 2, 3, 4, 5, OR 6 TO INDICATE YOUR CHOICE 6\n"),
            std::string::npos)
      << log;
  // Neither ESC nor CR appears anywhere in the log, so line ends reach the pipe as bare "\n".
  EXPECT_EQ(log.find_first_of("\x1b\r"), std::string::npos);
}

}  // namespace
}  // namespace korval
