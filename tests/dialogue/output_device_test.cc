/*
 * Checks that ending a page on the printer writes a form feed and a CR LF to the printer's file
 * and nothing to the console.
 */
#include "dialogue/output_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/screen_console.h"

namespace korval {
namespace {

TEST(OutputDevice, EndPageOnThePrinterIsFormFeedAndLineEnd) {
  const auto path = std::filesystem::temp_directory_path() / "korval-endpage-test.prn";
  // Any file left from an earlier run is removed first, so the bytes read back come only from this
  // job.
  std::filesystem::remove(path);
  ScreenConsole console;
  Printer printer(path.string());
  printer.Write("line");
  EndPage(console, printer, OutputDevice::kPrinter);
  // FinishJob is given a callback that returns false for any duration, and the file is read only
  // after FinishJob returns.
  printer.FinishJob([](std::chrono::milliseconds) { return false; });
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "line\f\r\n");
  EXPECT_EQ(console.TakeTranscript(), "");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace korval
