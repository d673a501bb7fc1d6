// A whole graph against a picture kept in the repository, so that any change to how a graph
// comes out is seen. When a change is meant, regenerate the picture on purpose with
//
//   KORVAL_UPDATE_GOLDEN=1 build/tests/korval_tests --gtest_filter='GoldenGraph*'
//
// look at tests/graph/golden/thermistor-e-vga.png, and commit it with the change.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dataset/data_file.h"
#include "fit/fit_run.h"
#include "fit/forms.h"
#include "graph/fit_graph.h"
#include "graph/graph_fixture.h"
#include "platform/png_writer.h"
#include "support/forms.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

const std::string kGoldenPath =
    std::string(KORVAL_SOURCE_DIR) + "/tests/graph/golden/thermistor-e-vga.png";

// The picture of a PNG file as RGB bytes, row by row; empty when it cannot be read.
std::vector<unsigned char> ReadRgb(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

class GoldenGraph : public KernelTest {
 protected:
  GoldenGraph() : KernelTest("vga") {}
};

TEST_F(GoldenGraph, ThermistorAgainstOneOverX) {
  const DataFileReading reading = ReadDataFile(
      TempFolder::Read(std::string(KORVAL_SOURCE_DIR) + "/data/examples/thermistor.dat"));
  ASSERT_EQ(reading.outcome, DataFileOutcome::kComplete);
  const DataSet& data = reading.data;
  FitResult result;
  FitWorkspace workspace;
  ASSERT_EQ(RunFit(data, FormOf('E'), 0, result, workspace), FitStatus::kFitted);
  const FitGraphOutcome graph = BuildFitGraph(data.x, result, data.count, kTransformedVariable);
  ASSERT_TRUE(graph.graph.has_value()) << graph.refusal;
  DrawFitGraph(kernel_, *graph.graph, GraphEquationText(FormOf('E'), 2), {kVgaDriver, 2}, false);
  const Framebuffer& picture = device_.Picture();

  if (std::getenv("KORVAL_UPDATE_GOLDEN") != nullptr) {
    WritePng(picture, kGoldenPath);
    GTEST_SKIP() << "wrote " << kGoldenPath;
  }
  int width = 0;
  int height = 0;
  const std::vector<unsigned char> golden = ReadRgb(kGoldenPath, width, height);
  ASSERT_FALSE(golden.empty()) << "cannot read " << kGoldenPath;
  ASSERT_EQ(width, picture.width());
  ASSERT_EQ(height, picture.height());
  int different = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* expected = &golden[3 * static_cast<std::size_t>(y * width + x)];
      const Rgb shown = picture.ColorOf(picture.Pixel(x, y));
      if (shown != Rgb{expected[0], expected[1], expected[2]}) ++different;
    }
  }
  EXPECT_EQ(different, 0) << "pixels differ from " << kGoldenPath;
}

}  // namespace
}  // namespace korval
