// The real korval program with a printer that never takes its job: the user stops the job, or
// the program ends, and the print command ends with it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/pty_session.h"
#include "support/screen_texts.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

constexpr std::string_view kStopHint = "Press Escape to stop printing.";
constexpr std::string_view kRefusal =
    "Printing stopped because of Write Device Error, probably printer not";

// korval with the examples' cooling data to list, and a print command that starts a child,
// writes the ids of both into the file "pids" and waits for good.
class KorvalPrinterTest : public ::testing::Test {
 protected:
  ProgramLaunch Launch() const {
    ProgramLaunch launch = KorvalProgram();
    launch.workingDirectory = KORVAL_SOURCE_DIR "/data/examples";
    for (auto& [name, value] : launch.environment) {
      if (name == "KORVAL_PRINTER") {
        value = "|sleep 1000 & echo $$ $! > " + folder_.Path("pids") + "; wait";
      }
    }
    return launch;
  }

  // From the banner to the listing's key wait before printing.
  ::testing::AssertionResult ReachPrinting(PtySession& session) const {
    const std::vector<std::pair<std::string, std::string>> steps = {
        {" ", "ENTER K OR F TO INDICATE YOUR CHOICE: "},
        {"F", "as well as the name of the file itself.)"},
        {"cooling.dat\r", std::string(kMenuPrompt)},
        {"2", "ENTER S OR P TO INDICATE YOUR CHOICE: "},
        {"P", "ENTER D OR S TO INDICATE YOUR CHOICE: "},
        {"D", "Be sure your printer is ready.  Press any key to continue..."},
    };
    if (auto shown = session.WaitForText("Press any key to continue..."); !shown) return shown;
    for (const auto& [keys, next] : steps) {
      session.SendKeys(keys);
      if (auto shown = session.WaitForText(next); !shown) return shown;
    }
    session.SendKeys(" ");
    return session.WaitForText(kStopHint);
  }

  std::vector<pid_t> CommandPids() const { return PidsInFile(folder_.Path("pids")); }

  TempFolder folder_;
};

TEST_F(KorvalPrinterTest, EscapeStopsAJobThePrinterDoesNotTake) {
  PtySession session(Launch());
  ASSERT_TRUE(ReachPrinting(session));
  // The session still answers: the screen is drawn again, centred, after a change of size.
  session.Resize(90, 30);
  ASSERT_TRUE(session.WaitUntil(
      [&] {
        const auto hint = session.screen().Find("The printer has not taken the job yet.");
        return hint && hint->column == 6;
      },
      "the screen drawn again at its new place"));
  session.SendKeys("\x1b");
  ASSERT_TRUE(session.WaitForText(kRefusal));
  EXPECT_TRUE(session.screen().Find("turned on."));
  ASSERT_EQ(CommandPids().size(), 2u);
  EXPECT_TRUE(ProcessesEndSoon(CommandPids()));
  session.SendKeys(" ");
  ASSERT_TRUE(session.WaitForText(kMenuPrompt));
  session.SendKeys("6");
  const std::optional<ProcessEnd> end = session.WaitForExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitCode, 0);
}

TEST_F(KorvalPrinterTest, PrintCommandEndsWithTheProgram) {
  for (const int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal);
    PtySession session(Launch());
    ASSERT_TRUE(ReachPrinting(session));
    ASSERT_EQ(CommandPids().size(), 2u);
    session.SendSignal(signal);
    const std::optional<ProcessEnd> end = session.WaitForExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->signal, signal);
    EXPECT_FALSE(session.alternateScreen());
    EXPECT_TRUE(session.Modes().canonical);
    EXPECT_TRUE(ProcessesEndSoon(CommandPids()));
  }
}

// From a file of keys: an Escape next in the file stops the job; the end of the file ends the
// session, and the job with it.
TEST_F(KorvalPrinterTest, KeysFromAFileStopTheJobOrEndTheSession) {
  const std::string printing = " Fcooling.dat\r2PD ";
  const PipedRun stopped = RunPiped(Launch(), printing + "\x1b 6");
  ASSERT_TRUE(stopped.end.has_value()) << stopped.output;
  EXPECT_EQ(stopped.end->exitCode, 0);
  EXPECT_NE(stopped.output.find(kRefusal), std::string::npos) << stopped.output;
  EXPECT_TRUE(ProcessesEndSoon(CommandPids()));

  const PipedRun ended = RunPiped(Launch(), printing);
  ASSERT_TRUE(ended.end.has_value()) << ended.output;
  EXPECT_EQ(ended.end->exitCode, 0);
  EXPECT_TRUE(ProcessesEndSoon(CommandPids()));
}

}  // namespace
}  // namespace korval
