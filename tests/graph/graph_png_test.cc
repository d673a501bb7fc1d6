// Graphs written as PNG files: korval-fit --png and the numbering of KORVAL_GRAPH_PNG.

#include "graph/graph_png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <set>
#include <string>

#include "dataset/data_file.h"
#include "fit/fit_run.h"
#include "graph/fit_graph.h"
#include "support/forms.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

// Each exact pair "%d" takes the number and every other character stays as it is, so a path
// without "%d" is kept whole, and "%s", a lone "%" or a trailing "%" are not placeholders.
TEST(NumberedGraphPath, EachPercentDBecomesTheNumber) {
  EXPECT_EQ(NumberedGraphPath("graph-%d.png", 3), "graph-3.png");
  EXPECT_EQ(NumberedGraphPath("g%d-%d.png", 12), "g12-12.png");
  EXPECT_EQ(NumberedGraphPath("graph.png", 2), "graph.png");
  EXPECT_EQ(NumberedGraphPath("100%s%.png%", 1), "100%s%.png%");
}

// The status is korval-fit's exit code, or -1 when it did not exit normally; err is all it wrote
// to standard error.
struct FitRun {
  int status;
  std::string err;
};

// The arguments go through the shell as one string and are split at blanks; standard output is
// dropped, and standard error lands in the folder's file "err", which is read back after the run.
FitRun KorvalFit(const TempFolder& folder, const std::string& arguments) {
  const std::string command = std::string(KORVAL_BINARY_DIR) + "/korval-fit " + arguments +
                              " > /dev/null 2> " + folder.Path("err");
  // std::system returns a wait status, so WIFEXITED and WEXITSTATUS are needed to get the exit
  // code from it.
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, TempFolder::Read(folder.Path("err"))};
}

// Width and height of a PNG file, 0 x 0 when it cannot be read.
std::pair<int, int> PngSize(const std::string& path) {
  // Only the header is read: a file that is missing or not a PNG stops at begin_read and gives 0 x
  // 0.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {0, 0};
  // This frees what begin_read holds, but the size fields stay in `image` and are read after it.
  png_image_free(&image);
  return {static_cast<int>(image.width), static_cast<int>(image.height)};
}

TEST(KorvalFitPng, DrawsTheGraphOrSaysWhyNot) {
  TempFolder folder;
  const std::string examples = std::string(KORVAL_SOURCE_DIR) + "/data/examples/";
  const FitRun drawn = KorvalFit(folder,
                                 "-f E --horizontal A --adapter hercules --title Thermistor "
                                 "--png " +
                                     folder.Path("t.png") + " " + examples + "thermistor.dat");
  EXPECT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(drawn.err, "");
  // 720 x 348 is the size of the Hercules screen.
  EXPECT_EQ(PngSize(folder.Path("t.png")), (std::pair{720, 348}));

  const std::string twoPoints = folder.Write("two.dat", "N\r\n1 5\r\n2 7\r\n");
  const FitRun refused = KorvalFit(folder, "-f A --png " + folder.Path("l.png") + " " + twoPoints);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "korval-fit: " + twoPoints +
                             ": THE GRAPH CANNOT BE DRAWN: IT NEEDS AT LEAST THREE POINTS.\n");
  // A refused graph must leave no file behind.
  EXPECT_EQ(PngSize(folder.Path("l.png")), (std::pair{0, 0}));

  const FitRun unwritable = KorvalFit(
      folder, "-f A --png " + folder.Path("no/such/folder.png") + " " + examples + "cooling.dat");
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("korval-fit: cannot create " + folder.Path("no/such/folder.png")),
            std::string::npos)
      << unwritable.err;
}

// A graph that cannot be saved (here beyond the file size limit) leaves the file it would have
// replaced, and the failure is reported.
TEST(KorvalFitPng, GraphThatCannotBeSavedKeepsThePreviousFile) {
  TempFolder folder;
  const std::string png = folder.Path("keep.png");
  const std::string cooling = std::string(KORVAL_SOURCE_DIR) + "/data/examples/cooling.dat";
  // A first run writes the PNG to be kept, and `previous` holds its bytes.
  ASSERT_EQ(KorvalFit(folder, "-f A --adapter cga --png " + png + " " + cooling).status, 0);
  const std::string previous = TempFolder::Read(png);
  // The file size limit is 100 bytes above the kept file's size, so this second run's write fails
  // with "File too large"; the file must still equal `previous`.
  const PipedRun limited = RunPiped({KORVAL_BINARY_DIR "/korval-fit",
                                     {"-f", "A", "--png", png, cooling},
                                     {},
                                     "",
                                     {},
                                     {{RLIMIT_FSIZE, previous.size() + 100}}},
                                    "");
  ASSERT_TRUE(limited.end.has_value());
  EXPECT_EQ(limited.end->exitCode, 1);
  EXPECT_NE(limited.output.find("korval-fit: cannot create " + png + ": File too large\n"),
            std::string::npos)
      << limited.output;
  EXPECT_EQ(TempFolder::Read(png), previous);
  // Besides the kept PNG, only the first run's "err" file may remain, so a failed write leaves no
  // other file in the folder.
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"keep.png", "err"}));
}

TEST(WriteFitGraphFiles, TheKitsReportsComeBackAsLines) {
  // The folder holds no support files, so the kit's error messages cannot be found, and its
  // reports come back as these four lines.
  TempFolder folder;  // without the support files
  const DataSet data =
      ReadDataFile(TempFolder::Read(std::string(KORVAL_SOURCE_DIR) + "/data/examples/cooling.dat"))
          .data;
  FitResult result;
  FitWorkspace workspace;
  ASSERT_EQ(RunFit(data, FormOf('A'), 0, result, workspace), FitStatus::kFitted);
  const GraphFileOutcome outcome =
      WriteFitGraphFiles(data.x, result, data.count, kPlainVariable, "COOLING", {kEgaDriver, 1},
                         {folder.Path("g.png"), ""}, SupportFiles({folder.Path("")}));
  EXPECT_EQ(outcome.refusal, "");
  EXPECT_EQ(outcome.writeFailure, "");
  EXPECT_EQ(outcome.kitReports,
            (std::vector<std::string>{
                "Vexlor Error #0 in procedure #0", "(Error.MSG missing in InitGraphic)",
                "Vexlor Error #1 in procedure #0", "(** UNKNOWN ** in InitGraphic)"}));
  // The kit's reports do not stop the PNG: EGA mode 1 still gives a 640 x 350 picture.
  EXPECT_EQ(PngSize(folder.Path("g.png")), (std::pair{640, 350}));
}

}  // namespace
}  // namespace korval
