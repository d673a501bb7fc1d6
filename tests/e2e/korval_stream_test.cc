// The real korval program with its keys from a file and its screen written as plain text.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_session.h"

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

}  // namespace
}  // namespace korval
