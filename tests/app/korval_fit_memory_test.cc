// korval-fit holds a few megabytes whatever its input: inputs and outputs far larger than an
// address-space limit of 64 MB (ulimit -v around the process) are read in pieces, stopped where
// the outcome is known, and written file by file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/korval_fit_process.h"
#include "support/limited_child.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

const std::string_view kLimit = kAddressSpaceCanBeLimited ? "ulimit -v 65536" : "true";

class KorvalFitMemoryTest : public testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(KorvalFitMemoryTest, EndlessInputEndsAfterThePointsAFitCanTake) {
  for (const auto& [input, arguments] :
       {std::pair{"(echo N; yes '1 2')", std::vector<std::string>{"-f", "A", "-"}},
        std::pair{"(echo N; yes '1 2')", std::vector<std::string>{"-f", "A", "--lenient", "-"}},
        std::pair{"(echo x,y; yes '1,2')", std::vector<std::string>{"-f", "A", "-"}}}) {
    const ProgramRun run = RunKorvalFitProcess(folder_, arguments, input, kLimit);
    EXPECT_EQ(run.status, 1) << input;
    EXPECT_EQ(run.err,
              "korval-fit: standard input: the file holds more than 200 points, the most a fit "
              "can take\n");
  }
}

TEST_F(KorvalFitMemoryTest, LongNumberIsRefusedAfterItsFirstCharacters) {
  const ProgramRun run = RunKorvalFitProcess(
      folder_, {"-f", "A", "-"}, "(echo N; head -c 100000000 /dev/zero | tr '\\0' 1)", kLimit);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korval-fit: standard input: line 2: \"" + std::string(64, '1') +
                         "...\" is not a valid number\n");
}

// A file whose few points are followed by 128 MB of nothing (zero bytes, blanks to the reader)
// must be read to its end, and is.
TEST_F(KorvalFitMemoryTest, LargeFilesAreReadToTheirEndInPieces) {
  for (const std::string text : {"N\n1 2\n2 3\n3 5\n", "1 2\n2 3\n3 5\n"}) {
    const std::string path = folder_.Write("large.dat", text);
    std::filesystem::resize_file(path, std::uintmax_t{1} << 27);
    const ProgramRun run = RunKorvalFitProcess(folder_, {"-f", "A", path}, {}, kLimit);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("     B                   1.50000"), std::string::npos) << run.out;
  }
}

// 6000 files whose JSON lines make 85 MB, on two threads: each result is written as soon as
// the files before it are, so that few wait at any time.
TEST_F(KorvalFitMemoryTest, ManyFilesAreWrittenAsTheyAreFitted) {
  std::string points = "N\n";
  for (int i = 1; i <= 200; ++i) {
    points += std::to_string(i * 1.0137) + " " + std::to_string(i * 2.0413 + 0.37 * (i % 5)) + "\n";
  }
  folder_.Write("p.dat", points);
  std::vector<std::string> arguments = {"-j", "2", "-f", "B", "-d", "2", "--jsonl"};
  arguments.insert(arguments.end(), 6000, "p.dat");
  const std::string setup = std::string(kLimit) + "; cd " + ShellQuoted(folder_.Path(""));
  const ProgramRun run = RunKorvalFitProcess(folder_, arguments, {}, setup, "wc -c");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_GT(std::stod(run.out), 80e6);
}

}  // namespace
}  // namespace korval
