#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"
#include "platform/graphics_adapter.h"

namespace korval {

// The drivers the program carries in its own image, so that no driver files are needed once
// they are registered.
enum class BuiltInDriver { kCga, kEgaVga, kHercules, kAtt400, kPc3270 };

// Result codes of the device (DeviceResult); 0 is success.
inline constexpr int kDeviceOk = 0;
inline constexpr int kDeviceNotDetected = -2;
inline constexpr int kDeviceDriverMissing = -3;
inline constexpr int kDeviceBadMode = -10;

// The raster graphics device the plotting kernel draws through. Coordinates are pixels with
// (0, 0) at the top-left corner; pixels and lines outside the screen are ignored. Colour numbers
// are taken modulo the number of colours of the open mode.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // The adapter found and its best mode; a driver code outside 1..10 means none.
  virtual void DeviceDetect(std::int16_t& driver, std::int16_t& mode) = 0;
  // Makes a built-in driver available; returns its driver code (callers need not look at it).
  virtual int DeviceRegisterDriver(BuiltInDriver driver) = 0;
  // Enters the graphics mode of `driver` and `mode` (driver 0: the detected adapter and its best
  // mode; both codes are then updated). On success the screen is cleared, the background is
  // colour 0 and the drawing colour the largest colour number; otherwise DeviceResult tells why.
  // A driver that is not registered needs a driver file from `driverDirectory`, which this
  // program never has, so opening it fails.
  virtual void DeviceOpen(std::int16_t& driver, std::int16_t& mode,
                          std::string_view driverDirectory) = 0;
  // The result of the last DeviceOpen or DeviceRegisterDriver.
  virtual int DeviceResult() const = 0;
  // A one-line message for a result code.
  virtual std::string DeviceErrorText(int code) const = 0;

  virtual int DeviceMaxX() const = 0;
  virtual int DeviceMaxY() const = 0;
  virtual int DeviceMaxColor() const = 0;
  virtual int DeviceGetColor() const = 0;
  virtual void DeviceSetColor(int color) = 0;
  // The colour that pixels of colour 0 show.
  virtual void DeviceSetBackgroundColor(int color) = 0;
  virtual void DevicePutPixel(int x, int y, int color) = 0;
  // A straight line in the drawing colour, both end pixels included.
  virtual void DeviceLine(int x1, int y1, int x2, int y2) = 0;
  // The text position: the top-left corner of the next character of DeviceOutText.
  virtual void DeviceMoveTo(int x, int y) = 0;
  // Draws text in the device's 8 x 8 font in the drawing colour (set dots only) and moves the
  // text position right by 8 pixels per character.
  virtual void DeviceOutText(std::string_view text) = 0;
  // Later text is horizontal, in the 8 x 8 font at size 1, anchored at its top-left corner.
  virtual void DeviceTextLayout() = 0;
  virtual int DeviceGetMode() const = 0;
  // Enters graphics mode `mode` of the open driver again, with a cleared screen.
  virtual void DeviceSetMode(int mode) = 0;
  // Back to the text mode that was in use before DeviceOpen; nothing when graphics was never
  // opened. The picture stays readable through Picture().
  virtual void DeviceRestoreText() = 0;

  // Whether the display is in a graphics mode (between DeviceOpen or DeviceSetMode and
  // DeviceRestoreText).
  virtual bool InGraphicsMode() const = 0;
  // The surface last drawn on: what the display shows in graphics mode. Before the first
  // DeviceOpen it is an empty screen of the detected adapter's size.
  virtual const Framebuffer& Picture() const = 0;
  // The record of what the picture shows (Framebuffer::record), for whoever draws to fill in
  // beside the pixels. Console text (DeviceOutText) is recorded by the device itself.
  virtual PictureRecord& Record() = 0;
};

// The graphics device over an in-memory Framebuffer at the adapter's screen size (ScreenFor).
class FramebufferDevice final : public GraphicsDevice {
 public:
  // `detected` is the adapter DeviceDetect reports (DetectAdapter of the KORVAL_ADAPTER
  // setting).
  explicit FramebufferDevice(GraphicsAdapter detected);

  void DeviceDetect(std::int16_t& driver, std::int16_t& mode) override;
  int DeviceRegisterDriver(BuiltInDriver driver) override;
  void DeviceOpen(std::int16_t& driver, std::int16_t& mode,
                  std::string_view driverDirectory) override;
  int DeviceResult() const override { return result_; }
  std::string DeviceErrorText(int code) const override;

  int DeviceMaxX() const override { return picture_.width() - 1; }
  int DeviceMaxY() const override { return picture_.height() - 1; }
  int DeviceMaxColor() const override { return picture_.colors() - 1; }
  int DeviceGetColor() const override { return color_; }
  void DeviceSetColor(int color) override;
  void DeviceSetBackgroundColor(int color) override;
  void DevicePutPixel(int x, int y, int color) override;
  void DeviceLine(int x1, int y1, int x2, int y2) override;
  void DeviceMoveTo(int x, int y) override;
  void DeviceOutText(std::string_view text) override;
  void DeviceTextLayout() override;
  int DeviceGetMode() const override { return mode_; }
  void DeviceSetMode(int mode) override;
  void DeviceRestoreText() override;

  bool InGraphicsMode() const override { return graphicsMode_; }
  const Framebuffer& Picture() const override { return picture_; }
  PictureRecord& Record() override { return picture_.record(); }
  // The surface itself, for tests and tools that draw or read pixels directly.
  Framebuffer& picture() { return picture_; }

 private:
  std::uint8_t ColorIndex(int color) const;
  void RecordConsoleText(std::string_view text, std::uint8_t color);

  GraphicsAdapter detected_;
  std::array<bool, 5> registered_{};
  int result_ = kDeviceOk;
  std::int16_t driver_ = 0;
  int mode_ = 0;
  bool opened_ = false;
  bool graphicsMode_ = false;
  Framebuffer picture_;
  int color_ = 0;
  int textX_ = 0;
  int textY_ = 0;
};

}  // namespace korval
