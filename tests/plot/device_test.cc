// The framebuffer graphics device.
#include <gtest/gtest.h>

#include "platform/graphics_device.h"
#include "plot/kernel_fixture.h"

namespace korval::testing {
namespace {

// Collects every pixel whose colour is not 0, scanning row by row; as a set, comparisons ignore
// the order in which the device drew them.
PixelSet Lit(const Framebuffer& picture) {
  PixelSet lit;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.Pixel(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

TEST(FramebufferDevice, ScreenOfEachAdapter) {
  struct Case {
    GraphicsAdapter adapter;
    int maxX, maxY, maxColor;
  };
  // Colour modes report 15 as the highest colour and the two-colour modes report 1; the widths of
  // 639 and 719 are the last pixel column, not the width.
  const Case cases[] = {
      {{kVgaDriver, 2}, 639, 479, 15},   {{kCgaDriver, kCgaHighMode}, 639, 199, 1},
      {{kEgaDriver, 1}, 639, 349, 15},   {{kHerculesDriver, 0}, 719, 347, 1},
      {{kAtt400Driver, 5}, 639, 399, 1}, {{kPc3270Driver, 0}, 719, 349, 1},
  };
  for (const Case& c : cases) {
    // Each device is built as if VGA were the detected adapter; opening with an explicit driver
    // still gives that case's geometry, so detection does not override the request.
    FramebufferDevice device({kVgaDriver, 2});
    RegisterDrivers(device);
    // The driver and mode go in as writable locals because DeviceOpen can write the adapter it
    // chose back into them.
    std::int16_t driver = c.adapter.driver;
    std::int16_t mode = c.adapter.mode;
    device.DeviceOpen(driver, mode, "");
    ASSERT_EQ(device.DeviceResult(), kDeviceOk) << c.adapter.driver;
    EXPECT_EQ(device.DeviceMaxX(), c.maxX);
    EXPECT_EQ(device.DeviceMaxY(), c.maxY);
    EXPECT_EQ(device.DeviceMaxColor(), c.maxColor);
    // Right after opening, the drawing colour is the highest colour of the mode.
    EXPECT_EQ(device.DeviceGetColor(), c.maxColor);
    EXPECT_TRUE(device.InGraphicsMode());
  }
}

TEST(FramebufferDevice, OpeningWithDriverZeroUsesTheDetectedAdapter) {
  FramebufferDevice device({kHerculesDriver, 0});
  RegisterDrivers(device);
  std::int16_t driver = 0;
  std::int16_t mode = 3;
  device.DeviceOpen(driver, mode, "");
  EXPECT_EQ(device.DeviceResult(), kDeviceOk);
  // Driver 0 asks for the detected adapter: the Hercules driver replaces 0 and the requested mode
  // 3 is rewritten to 0.
  EXPECT_EQ(driver, kHerculesDriver);
  EXPECT_EQ(mode, 0);
  driver = kVgaDriver;
  mode = 7;
  device.DeviceOpen(driver, mode, "");
  // Mode 7 does not exist for the VGA driver, so opening fails with the bad-mode result rather
  // than falling back to a default.
  EXPECT_EQ(device.DeviceResult(), kDeviceBadMode);
}

TEST(FramebufferDevice, LinesKeepBothEndsAndDropWhatIsOffTheScreen) {
  FramebufferDevice device({kCgaDriver, kCgaHighMode});
  RegisterDrivers(device);
  std::int16_t driver = kCgaDriver;
  std::int16_t mode = kCgaHighMode;
  device.DeviceOpen(driver, mode, "");
  // Columns 637 to 639 stay and 640 to 642 are dropped; unlike the kernel's WalkLine, both ends
  // are plotted, so the diagonal below lights all three of its pixels.
  device.DeviceLine(637, 5, 642, 5);
  device.DeviceLine(2, 1, 0, 3);
  device.DevicePutPixel(-1, 0, 1);
  device.DevicePutPixel(0, 200, 1);
  EXPECT_EQ(Lit(device.Picture()),
            (PixelSet{{637, 5}, {638, 5}, {639, 5}, {2, 1}, {1, 2}, {0, 3}}));

  // Colour numbers wrap to the two colours of the mode: 15 is white, 14 black.
  device.DeviceSetColor(15);
  EXPECT_EQ(device.DeviceGetColor(), 1);
  // Colour 14 lands as 0, so pixel (10, 10) stays dark.
  device.DevicePutPixel(10, 10, 14);
  device.DevicePutPixel(11, 10, 15);
  EXPECT_EQ(device.Picture().Pixel(10, 10), 0);
  EXPECT_EQ(device.Picture().Pixel(11, 10), 1);

  // Leaving graphics keeps the picture; entering the mode again clears it.
  device.DeviceRestoreText();
  EXPECT_FALSE(device.InGraphicsMode());
  EXPECT_EQ(device.Picture().Pixel(11, 10), 1);
  // Setting the mode it already has re-enters graphics and wipes the picture that
  // DeviceRestoreText kept.
  device.DeviceSetMode(device.DeviceGetMode());
  EXPECT_TRUE(device.InGraphicsMode());
  EXPECT_TRUE(Lit(device.Picture()).empty());
}

TEST(FramebufferDevice, TextInTheDeviceFontAdvancesEightPixels) {
  FramebufferDevice device({kVgaDriver, 2});
  RegisterDrivers(device);
  std::int16_t driver = kVgaDriver;
  std::int16_t mode = 2;
  device.DeviceOpen(driver, mode, "");
  device.DeviceMoveTo(100, 50);
  device.DeviceOutText("||");
  PixelSet bars;
  // The bar is in column 3 of its 8-pixel cell and covers rows 0 to 6, so the second character's
  // bar lands eight pixels on, at 111.
  for (int y = 50; y <= 56; ++y) bars.insert({103, y}), bars.insert({111, y});
  EXPECT_EQ(Lit(device.Picture()), bars);
}

}  // namespace
}  // namespace korval::testing
