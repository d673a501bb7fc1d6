// The graphics console over the picture, and the switch between text and graphics display.
#include <gtest/gtest.h>

#include "platform/device_font.h"
#include "plot/kernel_fixture.h"
#include "ui/prompts.h"

namespace korval::testing {
namespace {

// The pixels of a device font glyph with its top-left corner at (x, y).
PixelSet DeviceGlyphPixels(char32_t ch, int x, int y) {
  PixelSet pixels;
  const std::array<std::uint8_t, 8>& glyph = DeviceFontGlyph(ch);
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      // Each glyph row is one byte whose bit 7 is the leftmost pixel; 0x80 >> k picks column k, so
      // k = 3 tests the mask 0x10.
      if ((glyph[static_cast<std::size_t>(r)] & (0x80 >> k)) != 0) pixels.insert({x + k, y + r});
    }
  }
  return pixels;
}

class GraphicsConsoleTest : public KernelTest {
 protected:
  void SetUp() override {
    // 640 x 200 divided into 8 x 8 cells gives a grid of 80 columns and 25 rows.
    Start({kCgaDriver, kCgaHighMode});  // 640 x 200: cells of 8 x 8 pixels
    ClearPicture();
    // Empties the transcript so that text written during startup does not show up in later
    // comparisons.
    console().TakeTranscript();
  }
};

TEST_F(GraphicsConsoleTest, CharacterCellsOfA200LineScreen) {
  EXPECT_EQ(state().consoleColumn, 1);
  EXPECT_EQ(state().consoleRow, 1);
  // Column 3, row 2 counts from 1, so the cell's top-left pixel is ((3 - 1) * 8, (2 - 1) * 8) =
  // (16, 8).
  GotoTextPosition(console(), 3, 2);
  console().Write("H");
  EXPECT_EQ(LitPixels(), DeviceGlyphPixels(U'H', 16, 8));
  EXPECT_EQ(state().consoleColumn, 4);
  EXPECT_EQ(console().screen().column(), 1);  // the text cursor stayed where it was
}

TEST_F(GraphicsConsoleTest, NoWrappingAndNoScrolling) {
  // Once the column reaches 80 it stops there, so A to F are all drawn on the last cell at x = 79
  // * 8 = 632, on top of one another.
  console().Write(std::string(79, ' ') + "ABCDEF");  // 85 characters on one line
  EXPECT_EQ(state().consoleColumn, 80);
  PixelSet pile;
  for (char32_t ch : std::u32string_view(U"ABCDEF")) {
    const PixelSet glyph = DeviceGlyphPixels(ch, 632, 0);
    pile.insert(glyph.begin(), glyph.end());
  }
  EXPECT_EQ(LitPixels(), pile);

  console().Write("\r");
  EXPECT_EQ(state().consoleColumn, 1);
  console().Write("\b");
  EXPECT_EQ(state().consoleColumn, 1);
  GotoTextPosition(console(), 5, 25);
  // On row 25 the newline neither scrolls nor returns to column 1, and the backspace then moves
  // the column from 5 to 4.
  console().Write("\n\b");
  EXPECT_EQ(state().consoleRow, 25);
  EXPECT_EQ(state().consoleColumn, 4);
  GotoTextPosition(console(), 81, 1);  // outside the grid: ignored
  EXPECT_EQ(state().consoleColumn, 4);
}

TEST_F(GraphicsConsoleTest, ConsoleTextFollowsTheDisplay) {
  console().WriteLine("WHILE THE GRAPH IS SHOWN");
  // While graphics is active the line goes onto the picture and into the graphics console's row
  // count, not into the text transcript.
  EXPECT_EQ(console().TakeTranscript(), "");
  EXPECT_FALSE(LitPixels().empty());
  EXPECT_EQ(state().consoleRow, 2);

  kernel().CloseGraphics();
  EXPECT_FALSE(state().graphicsActive);
  EXPECT_FALSE(device().InGraphicsMode());
  console().Write("BACK IN TEXT");
  EXPECT_EQ(console().TakeTranscript(), "BACK IN TEXT");
  GotoTextPosition(console(), 7, 3);
  // With graphics closed, GotoTextPosition moves the text screen's own cursor again.
  EXPECT_EQ(console().screen().column(), 7);

  // Closing again changes nothing; resuming clears the screen and redirects again.
  kernel().CloseGraphics();
  kernel().ResumeGraphics();
  EXPECT_TRUE(state().graphicsActive);
  EXPECT_TRUE(LitPixels().empty());
  console().Write("X");
  EXPECT_EQ(console().TakeTranscript(), "");
  kernel().CloseGraphics();
  console().Write("Y");
  EXPECT_EQ(console().TakeTranscript(), "Y");
}

// A console that records the pictures it was asked to show.
class PictureConsole : public ScreenConsole {
 public:
  int ShowPictureUntilKey(const Framebuffer& picture) override {
    shownWidths.push_back(picture.width());
    // Records the width before delegating, so the test can tell which picture was shown.
    return ScreenConsole::ShowPictureUntilKey(picture);
  }
  std::vector<int> shownWidths;
};

TEST(GraphicsConsoleKeys, AKeyReadWhileGraphicsIsActiveShowsThePicture) {
  PictureConsole console;
  FramebufferDevice device({kHerculesDriver, 0});
  RegisterDrivers(device);
  PlotKernel kernel(console, device, SourceSupportFiles());
  kernel.InitGraphic(kHerculesDriver, 0);
  console.PressKeys("xy");
  // Reading a key while graphics is active first shows the Hercules picture, 720 pixels wide;
  // after CloseGraphics the next read shows nothing.
  EXPECT_EQ(console.ReadKey(), 'x');
  EXPECT_EQ(console.shownWidths, std::vector<int>{720});
  kernel.CloseGraphics();
  EXPECT_EQ(console.ReadKey(), 'y');
  EXPECT_EQ(console.shownWidths.size(), 1u);
}

TEST(GraphicsConsoleKeys, AKernelGoneLeavesTheConsoleToItself) {
  ScreenConsole console;
  FramebufferDevice device({kVgaDriver, 2});
  RegisterDrivers(device);
  {
    PlotKernel kernel(console, device, SourceSupportFiles());
    kernel.InitGraphic(kVgaDriver, 2);
  }
  // The kernel went out of scope without CloseGraphics being called, yet console text reaches the
  // transcript again.
  console.Write("AFTER");
  EXPECT_EQ(console.TakeTranscript(), "AFTER");
}

}  // namespace
}  // namespace korval::testing
