// Graphics start-up: hardware test, message file, device, geometry, font.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "plot/kernel_fixture.h"
#include "ui/failures.h"

namespace korval::testing {
namespace {

// A directory of its own for support files, removed afterwards.
class TempDirectory {
 public:
  // The name comes from two random draws under the system temp directory. create_directories also
  // succeeds if the directory already exists.
  TempDirectory() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("korval_plot_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  // The error_code overload keeps the destructor from throwing if removal fails.
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

  // Copies from the data folder of the source tree named by KORVAL_SOURCE_DIR. Without overwrite
  // options, copy_file throws if the target already exists.
  void CopyFromData(const char* name) const {
    std::filesystem::copy_file(std::filesystem::path(KORVAL_SOURCE_DIR) / "data" / name,
                               path_ / name);
  }
  void Write(const char* name, const std::string& text) const {
    // Binary mode keeps "\r\n" exactly as given, which the message-file line endings of
    // ShortMessageFileGivesEmptyEntries depend on.
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

class StartupTest : public KernelTest {};

TEST_F(StartupTest, GeometryFromTheScreenAndTheAdapter) {
  struct Case {
    const char* what;
    GraphicsAdapter detected;
    int driver, mode;
    int maxPixelX, maxPixelY, lastByteColumn, cellWidth;
    double rowHeight, aspect;
  };
  // Row height is the screen height over 25 rows (480 / 25 = 19.2, 348 / 25 = 13.92). Cell width
  // is the width over 80 columns (720 / 80 = 9). The last byte column is width / 8 - 1 (720 ->
  // 89). The "CGA choice on VGA" row shows that the requested mode, not the detected adapter, sets
  // the geometry.
  const Case cases[] = {
      {"VGA", {kVgaDriver, 2}, kVgaDriver, 2, 639, 479, 79, 8, 19.2, 0.86},
      {"CGA choice on VGA", {kVgaDriver, 2}, kCgaDriver, kCgaHighMode, 639, 199, 79, 8, 8.0, 0.44},
      {"Hercules", {kHerculesDriver, 0}, kHerculesDriver, 0, 719, 347, 89, 9, 13.92, 0.6667},
      {"EGA", {kEgaDriver, 1}, kEgaDriver, 1, 639, 349, 79, 8, 14.0, 0.86},
      {"AT&T", {kAtt400Driver, 5}, kAtt400Driver, 5, 639, 399, 79, 8, 16.0, 0.88},
      {"3270 PC", {kPc3270Driver, 0}, kPc3270Driver, 0, 719, 349, 89, 9, 14.0, 0.65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.detected);
    kernel().InitGraphic(c.driver, c.mode);
    EXPECT_EQ(state().maxPixelX, c.maxPixelX);
    EXPECT_EQ(state().maxPixelY, c.maxPixelY);
    EXPECT_EQ(state().lastByteColumn, c.lastByteColumn);
    EXPECT_EQ(state().consoleCellWidth, c.cellWidth);
    EXPECT_EQ(state().consoleRowHeight, c.rowHeight);
    EXPECT_EQ(state().hardwareAspect, c.aspect);
    // The circle aspect is the square of the hardware aspect, for example 0.86 * 0.86 = 0.7396.
    // DOUBLE_EQ allows for rounding in that product.
    EXPECT_DOUBLE_EQ(state().circleAspect, c.aspect * c.aspect);
    EXPECT_EQ(state().drawColor, device().DeviceMaxColor());
    EXPECT_TRUE(state().kernelReady);
    EXPECT_TRUE(state().graphicsActive);
    EXPECT_TRUE(state().clippingOn);
    EXPECT_FALSE(state().headersOn);
    EXPECT_EQ(state().lineStyle, 0);
    // Entries 18 and 4 come from the message file found in the source data folder.
    EXPECT_EQ(state().procedureNames[18], "DrawPolygon");
    EXPECT_EQ(state().errorTexts[4], "Fewer than two points to draw");
    EXPECT_EQ(console().TakeTranscript(), "");  // no report on the way
    kernel().CloseGraphics();
  }
}

TEST_F(StartupTest, HardwareTestLooksAtTheDetectedAdapter) {
  struct Case {
    GraphicsAdapter detected;
    int driver, mode;
    bool present;
  };
  // The answer depends on the detected adapter and the request together. On a Hercules adapter a
  // VGA request passes. AT&T passes in mode 5 but not mode 4. EGA64 and EGA mono fail even when
  // detected. With no adapter, only the AT&T request of those tried passes.
  const Case cases[] = {
      {{kCgaDriver, 4}, kCgaDriver, 4, true},
      {{kEgaDriver, 1}, kEgaDriver, 1, true},
      {{kHerculesDriver, 0}, kVgaDriver, 2, true},
      {{kPc3270Driver, 0}, 0, 0, true},
      {{kEga64Driver, 1}, kEga64Driver, 1, false},
      {{kEgaMonoDriver, 3}, kEgaMonoDriver, 3, false},
      {{kAtt400Driver, 5}, kAtt400Driver, 5, true},
      {{kAtt400Driver, 5}, kAtt400Driver, 4, false},
      {{kAtt400Driver, 5}, kCgaDriver, kCgaHighMode, true},
      {{kVgaDriver, 2}, kCgaDriver, kCgaHighMode, true},
      {{kNoAdapterDriver, 0}, kCgaDriver, kCgaHighMode, false},
      {{kNoAdapterDriver, 0}, kAtt400Driver, 5, true},
      {{kNoAdapterDriver, 0}, kVgaDriver, 2, false},
  };
  for (const Case& c : cases) {
    Open(c.detected);
    EXPECT_EQ(kernel().GraphicsHardwarePresent(c.driver, c.mode), c.present)
        << c.detected.driver << " " << c.driver;
  }
}

TEST_F(StartupTest, NoAdapterEndsTheProgram) {
  Open({kNoAdapterDriver, 0});
  console().Write("SOMETHING ON THE SCREEN");
  EXPECT_THROW(kernel().InitGraphic(kVgaDriver, 2), ProgramStop);
  // The text written before is gone, so the screen was cleared before the fatal message, which
  // stands on row 2 of a 25-row screen.
  EXPECT_EQ(
      console().screen().Text(),
      "\nFatal Error: Graphics hardware not found or not supported.\n" + std::string(23, '\n'));
}

TEST_F(StartupTest, DeviceThatCannotOpenEndsTheProgramAfterAKey) {
  // The AT&T code passes the hardware test without an adapter; the device then refuses.
  Open({kNoAdapterDriver, 0});
  // One queued key answers the "Press any key" prompt; no pending keys afterwards shows it was
  // read.
  console().PressKeys("q");
  EXPECT_THROW(kernel().InitGraphic(kAtt400Driver, 5), ProgramStop);
  EXPECT_EQ(console().screen().TrimmedRow(1), "Graphics Error: No graphics adapter was found");
  EXPECT_EQ(console().screen().TrimmedRow(2), "Press any key to Halt:");
  EXPECT_EQ(console().PendingKeys(), 0u);

  // A driver that was never registered would need a driver file.
  ScreenConsole other;
  // No RegisterDrivers call is made for this device, unlike the one in
  // AReporterTakesTheReportsAsLines.
  FramebufferDevice unregistered({kVgaDriver, 2});
  PlotKernel kernel(other, unregistered, SourceSupportFiles());
  other.PressKeys(" ");
  EXPECT_THROW(kernel.InitGraphic(kVgaDriver, 2), ProgramStop);
  EXPECT_EQ(other.screen().TrimmedRow(1), "Graphics Error: The graphics driver is not available");
}

TEST_F(StartupTest, MissingMessageFileIsReportedAndTheTablesSayUnknown) {
  TempDirectory directory;
  directory.CopyFromData("4x6.fon");
  Open({kVgaDriver, 2}, SupportFiles({directory.path()}));
  // 'x' and Esc are read and passed over; Enter ends the wait, and all three keys are used up.
  console().PressKeys("x\x1b\r");  // only Enter (or Ctrl-C) ends the wait
  kernel().InitGraphic(kVgaDriver, 2);
  EXPECT_EQ(console().PendingKeys(), 0u);
  // Without the message file, only entry 0 of each table gets a built-in text: "InitGraphic" and
  // "Error.MSG missing".
  EXPECT_EQ(console().screen().TrimmedRow(24), "Vexlor Error #0 in procedure #0");
  EXPECT_EQ(console().screen().TrimmedRow(25), "(Error.MSG missing in InitGraphic).  Hit enter:");
  EXPECT_EQ(state().procedureNames[0], "InitGraphic");
  EXPECT_EQ(state().errorTexts[0], "Error.MSG missing");
  for (std::size_t i = 1; i < kProcedureCount; ++i) {
    EXPECT_EQ(state().procedureNames[i], "** UNKNOWN **");
  }
  for (std::size_t i = 1; i < kErrorCodeCount; ++i) {
    EXPECT_EQ(state().errorTexts[i], "** UNKNOWN **");
  }
  EXPECT_TRUE(state().kernelReady);
  // The reported start-up problem leaves the kernel ready and lastKitError at -1.
  EXPECT_EQ(state().lastKitError, -1);

  console().ClearScreen();
  // An undefined world 3 is error 2 in procedure 2, as UseWorld reports in windows_test. Here both
  // texts are unknown, and there is no "Hit enter" because the program stops.
  EXPECT_THROW(kernel().UseWorld(3), ProgramStop);
  EXPECT_EQ(console().screen().TrimmedRow(24), "Vexlor Error #2 in procedure #2");
  EXPECT_EQ(console().screen().TrimmedRow(25), "(** UNKNOWN ** in ** UNKNOWN **)");
}

TEST_F(StartupTest, CtrlCDuringTheWaitEndsTheProgram) {
  TempDirectory directory;
  Open({kVgaDriver, 2}, SupportFiles({directory.path()}));
  // Ctrl-C (0x03) at the message-file wait stops the program, with graphics left inactive.
  console().PressKeys("\x03");
  EXPECT_THROW(kernel().InitGraphic(kVgaDriver, 2), ProgramStop);
  EXPECT_FALSE(state().graphicsActive);
}

TEST_F(StartupTest, MissingFontIsReportedAndTheKernelGoesOn) {
  TempDirectory directory;
  // Only the message file is present, so the font report can use its texts for error 1.
  directory.CopyFromData("Error.msg");
  Open({kCgaDriver, kCgaHighMode}, SupportFiles({directory.path()}));
  console().PressKeys("\r");
  kernel().InitGraphic(kCgaDriver, kCgaHighMode);
  // Reported on the text console, although the display is already in graphics mode.
  EXPECT_EQ(console().screen().TrimmedRow(24), "Vexlor Error #1 in procedure #0");
  EXPECT_EQ(console().screen().TrimmedRow(25),
            "(Font file 4x6.fon missing in InitGraphic).  Hit enter:");
  EXPECT_TRUE(state().kernelReady);
  EXPECT_TRUE(state().graphicsActive);
  EXPECT_EQ(state().lastKitError, -1);
  // Without glyphs, text draws nothing but still takes its room.
  device().picture().Fill(0);
  int x = 0;
  kernel().DrawFontChar(x, 20, 1, 'A');
  // DrawFontChar still moves x on through its reference, here from 0 to 6, while drawing nothing.
  EXPECT_EQ(x, 6);
  // 640 * 200 is the size of the CGA high-mode picture opened above.
  EXPECT_EQ(device().Picture().pixels(), std::vector<std::uint8_t>(640 * 200, 0));
}

// Work without a user gives the kit a reporter: the same reports arrive as lines, and nothing
// waits for a key (the scripted console has none to give).
TEST_F(StartupTest, AReporterTakesTheReportsAsLines) {
  TempDirectory directory;
  KitReportLog reports;
  FramebufferDevice device({kVgaDriver, 2});
  RegisterDrivers(device);
  PlotKernel kernel(console(), device, reports, SupportFiles({directory.path()}));
  kernel.InitGraphic(kVgaDriver, 2);
  // Neither support file is in the empty directory. The second report has an unknown error text
  // but a known procedure name, because entry 0 of the procedure table is built in. Neither line
  // has "Hit enter" since nothing waits.
  EXPECT_EQ(reports.lines(),
            (std::vector<std::string>{
                "Vexlor Error #0 in procedure #0", "(Error.MSG missing in InitGraphic)",
                "Vexlor Error #1 in procedure #0", "(** UNKNOWN ** in InitGraphic)"}));
  EXPECT_EQ(console().TakeTranscript(), "");

  // An error in the open graph still closes it and ends the program, after its report.
  EXPECT_THROW(kernel.UseWindow(2), ProgramStop);
  EXPECT_FALSE(device.InGraphicsMode());
  // Six lines: four from start-up and two from the failing UseWindow.
  ASSERT_EQ(reports.lines().size(), 6u);
  EXPECT_EQ(reports.lines()[4], "Vexlor Error #2 in procedure #4");

  KitReportLog noHardware;
  FramebufferDevice missing({kNoAdapterDriver, 0});
  // The fatal no-hardware message goes to the reporter, and nothing goes to the console.
  PlotKernel without(console(), missing, noHardware, SourceSupportFiles());
  EXPECT_THROW(without.InitGraphic(kVgaDriver, 2), ProgramStop);
  EXPECT_EQ(noHardware.lines(),
            std::vector<std::string>{"Fatal Error: Graphics hardware not found or not supported."});
  EXPECT_EQ(console().TakeTranscript(), "");
}

TEST_F(StartupTest, ShortMessageFileGivesEmptyEntries) {
  TempDirectory directory;
  directory.CopyFromData("4x6.fon");
  std::string lines;
  for (int i = 0; i < 10; ++i) lines += "Procedure " + std::to_string(i) + "\r\n";
  // Ten CRLF lines are followed by an unterminated line of 100 characters. Below, that line is
  // kept cut to 80 characters, and the remaining entries are empty rather than "** UNKNOWN **" as
  // with a missing file.
  directory.Write("Error.msg", lines + std::string(100, 'L'));  // an 11th line of 100 characters
  Open({kVgaDriver, 2}, SupportFiles({directory.path()}));
  kernel().InitGraphic(kVgaDriver, 2);
  EXPECT_EQ(state().procedureNames[0], "Procedure 0");
  EXPECT_EQ(state().procedureNames[9], "Procedure 9");
  EXPECT_EQ(state().procedureNames[10], std::string(80, 'L'));
  for (std::size_t i = 11; i < kProcedureCount; ++i) EXPECT_EQ(state().procedureNames[i], "");
  for (const std::string& text : state().errorTexts) EXPECT_EQ(text, "");
  EXPECT_THROW(kernel().UseWindow(5), ProgramStop);
  // UseWindow is procedure 4, named "Procedure 4" by this file. Its error text is empty, which
  // leaves "( in ...".
  EXPECT_EQ(console().screen().TrimmedRow(25), "( in Procedure 4)");
}

TEST_F(StartupTest, SupportFilesAreFoundInTheirDirectoriesInOrder) {
  TempDirectory first;
  TempDirectory second;
  second.Write("Error.msg", "x");
  const SupportFiles files({first.path(), second.path()});
  // Find returns the first directory in the list that holds the name: second here, then first once
  // first has the file.
  EXPECT_EQ(files.Find("Error.msg"), second.path() / "Error.msg");
  first.Write("Error.msg", "y");
  EXPECT_EQ(files.Find("Error.msg"), first.path() / "Error.msg");
  // When no directory holds the file, Find still returns a path in the first directory, so the
  // failure shows up only on opening.
  EXPECT_EQ(files.Find("4x6.fon"), first.path() / "4x6.fon");  // nowhere: opening fails
  const SupportFiles standard = SupportFiles::Standard();
  ASSERT_FALSE(standard.directories().empty());
  EXPECT_EQ(standard.directories()[0], ".");  // the current directory comes first
}

}  // namespace
}  // namespace korval::testing
