// The real korval program with its keys from a file and its screen written as plain text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

TEST(KorvalStream, KeyFileRunsThroughBannerAndMenu) {
  // A key for the banner, Escape for the start-up data entry (if it asks), 6 to quit.
  const PipedRun run = RunPiped(KorvalProgram(),
                                " \x1b"
                                "6");
  ASSERT_TRUE(run.end.has_value()) << run.output;
  EXPECT_EQ(run.end->exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("                             PROGRAM KORVAL v. 1.5\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Press any key to continue..."), std::string::npos);
  EXPECT_NE(run.output.find("                       HERE ARE YOUR OPTIONS AT THIS POINT\n"),
            std::string::npos);
  EXPECT_NE(run.output.find("          6. QUIT THE PROGRAM\n"), std::string::npos);
  // Plain text: no escape sequences, no carriage returns.
  EXPECT_EQ(run.output.find_first_of("\x1b\r"), std::string::npos);
}

TEST(KorvalStream, EmptyOrNullInputEndsWithStatusZero) {
  const PipedRun empty = RunPiped(KorvalProgram(), "");
  ASSERT_TRUE(empty.end.has_value()) << "still running after its input ended";
  EXPECT_EQ(empty.end->exitCode, 0) << empty.output;
  EXPECT_NE(empty.output.find("PROGRAM KORVAL v. 1.5"), std::string::npos);

  const PipedRun null = RunWithInputFile(KorvalProgram(), "/dev/null");
  ASSERT_TRUE(null.end.has_value()) << "still running after its input ended";
  EXPECT_EQ(null.end->exitCode, 0) << null.output;
}

// Wherever the keys run out, the session ends there and then, with status 0: no question is
// answered for the user, so none is asked again.
TEST(KorvalStream, EndOfInputEndsTheSessionAtOnceWhereverItWaits) {
  struct Case {
    const char* where;
    const char* keys;
    const char* lastWords;
  };
  const Case cases[] = {
      {"a two-way question", " ", "ENTER K OR F TO INDICATE YOUR CHOICE: "},
      {"the choice after a mistyped number", " Kabc\r", "Enter your choice (1 or 2 ): "},
      {"a typed number", " K", "ENTER THE NUMBER OF DATA POINTS: "},
      {"a typed file name", " F", "as well as the name of the file itself.) "},
      {"the main menu", " \x1b", "ENTER 1, 2, 3, 4, 5, OR 6 TO INDICATE YOUR CHOICE "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const PipedRun run = RunPiped(KorvalProgram(), c.keys);
    ASSERT_TRUE(run.end.has_value());
    EXPECT_EQ(run.end->exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.ends_with(std::string(c.lastWords) + "\n")) << run.output;
    EXPECT_EQ(run.output.find("YOU DID NOT ENTER"), std::string::npos) << run.output;
  }
}

// A line of keys keeps at most 255 characters, however long: here a file name, refused for
// being longer than 80.
TEST(KorvalStream, LongTypedLineIsKeptShortAndAFileNameRefused) {
  const PipedRun run = RunPiped(KorvalProgram(), " F" + std::string(1 << 20, 'a') + "\r2\x1b");
  ASSERT_TRUE(run.end.has_value());
  EXPECT_EQ(run.end->exitCode, 0);
  EXPECT_NE(run.output.find(") " + std::string(255, 'a') +
                            "\n\n"
                            "The file name you have entered is longer than 80 characters.\n"),
            std::string::npos);
  EXPECT_LT(run.output.size(), 5000u);
}

// A save beyond the file size limit fails like any other: the message, and the session goes on
// with its data; the file it would have replaced is kept.
TEST(KorvalStream, SaveBeyondTheFileSizeLimitIsReportedAndTheSessionGoesOn) {
  TempFolder folder;
  const std::string saved = folder.Write("saved.dat", "old");
  ProgramLaunch launch = KorvalProgram();
  launch.limits = {{RLIMIT_FSIZE, 100}};
  const PipedRun run =
      RunPiped(launch, " F" KORVAL_SOURCE_DIR "/data/examples/cooling.dat\r5" + saved + "\r22SD 6");
  ASSERT_TRUE(run.end.has_value());
  EXPECT_EQ(run.end->exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("The file " + saved + " could not be written: File too large.\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("   1           0.00000          89.90000"), std::string::npos);
  EXPECT_EQ(TempFolder::Read(saved), "old");
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"saved.dat"});
}

// Output that nobody receives is a failure, reported on standard error, by both programs.
TEST(KorvalStream, OutputThatCannotBeWrittenEndsWithAMessageAndStatusOne) {
  struct Case {
    LostOutput lost;
    const char* reason;
  };
  const std::string cooling = KORVAL_SOURCE_DIR "/data/examples/cooling.dat";
  for (const Case c : {Case{LostOutput::kFullDevice, "No space left on device"},
                       Case{LostOutput::kClosed, "Bad file descriptor"}}) {
    SCOPED_TRACE(c.reason);
    TempFolder folder;
    // The set is loaded, shown (the file's text on standard output only) and saved.
    const std::string saved = folder.Path("saved.dat");
    const PipedRun korval =
        RunWithLostOutput(KorvalProgram(), " F" + cooling + "\r5\r 5" + saved + "\r6", c.lost);
    ASSERT_TRUE(korval.end.has_value());
    EXPECT_EQ(korval.end->exitCode, 1);
    EXPECT_EQ(korval.output, "korval: standard output: " + std::string(c.reason) + "\n");
    // Saving is not hindered: the file holds the data and nothing else.
    EXPECT_EQ(TempFolder::Read(saved).substr(0, 3), "N\r\n");
    EXPECT_EQ(TempFolder::Read(saved).find("KORVAL"), std::string::npos);

    const PipedRun fit = RunWithLostOutput(
        {KORVAL_BINARY_DIR "/korval-fit", {"-f", "A", cooling}, {}, "", {}, {}}, "", c.lost);
    ASSERT_TRUE(fit.end.has_value());
    EXPECT_EQ(fit.end->exitCode, 1);
    EXPECT_EQ(fit.output, "korval-fit: standard output: " + std::string(c.reason) + "\n");
  }
}

}  // namespace
}  // namespace korval
