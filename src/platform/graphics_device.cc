/*
 * Emulates a driver-based graphics device on an in-memory Framebuffer. The expected order is:
 * construct with the detected adapter, register built-in drivers, then DeviceOpen, which checks
 * detection, registration and mode in turn and sets result_. Only then does DeviceSetMode create a
 * fresh picture. Drawing calls share the masked drawing colour and the text position, and console
 * text is also logged into the picture's record. DeviceRestoreText only clears the graphics flag,
 * so the picture stays readable.
 */
#include "platform/graphics_device.h"

#include <optional>

#include "platform/bresenham.h"
#include "platform/device_font.h"
#include "ui/text_screen.h"

namespace korval {
namespace {

// The device font's characters are 8 x 8 pixels.
constexpr int kCellPixels = 8;

// The built-in driver that serves a driver code, if any.
std::optional<BuiltInDriver> DriverFor(int driver) {
  // All four EGA/VGA codes share one built-in driver, so registering kEgaVga enables each of them.
  switch (driver) {
    case kCgaDriver:
      return BuiltInDriver::kCga;
    case kEgaDriver:
    case kEga64Driver:
    case kEgaMonoDriver:
    case kVgaDriver:
      return BuiltInDriver::kEgaVga;
    case kHerculesDriver:
      return BuiltInDriver::kHercules;
    case kAtt400Driver:
      return BuiltInDriver::kAtt400;
    case kPc3270Driver:
      return BuiltInDriver::kPc3270;
    default:
      return std::nullopt;
  }
}

// This does not invert DriverFor for EGA codes: kEgaVga maps back to kVgaDriver only. The final
// return is reached only for a value outside the enumerators.
int DriverCodeOf(BuiltInDriver driver) {
  switch (driver) {
    case BuiltInDriver::kCga:
      return kCgaDriver;
    case BuiltInDriver::kEgaVga:
      return kVgaDriver;
    case BuiltInDriver::kHercules:
      return kHerculesDriver;
    case BuiltInDriver::kAtt400:
      return kAtt400Driver;
    case BuiltInDriver::kPc3270:
      return kPc3270Driver;
  }
  return kNoAdapterDriver;
}

// The graphics modes each driver offers (the codes of ScreenFor).
bool ModeExists(int driver, int mode) {
  // The default case covers Hercules and the 3270 PC, which accept only mode 0.
  switch (driver) {
    case kCgaDriver:
      return mode >= 0 && mode <= kCgaHighMode;
    case kEgaDriver:
    case kEga64Driver:
      return mode == 0 || mode == 1;
    case kEgaMonoDriver:
      return mode == 3;
    case kAtt400Driver:
      return mode >= 0 && mode <= 5;
    case kVgaDriver:
      return mode >= 0 && mode <= 2;
    default:
      return mode == 0;
  }
}

Framebuffer EmptyScreen(GraphicsAdapter adapter) {
  const ScreenGeometry screen = ScreenFor(adapter);
  return Framebuffer(screen.width, screen.height, screen.colors);
}

}  // namespace

// The picture exists at the detected screen size before any DeviceOpen, so DeviceMaxX and
// DeviceMaxY are usable early.
FramebufferDevice::FramebufferDevice(GraphicsAdapter detected)
    : detected_(detected), picture_(EmptyScreen(detected)) {}

void FramebufferDevice::DeviceDetect(std::int16_t& driver, std::int16_t& mode) {
  driver = detected_.driver;
  mode = detected_.mode;
}

int FramebufferDevice::DeviceRegisterDriver(BuiltInDriver driver) {
  // The enumerator's value indexes the five-slot array, one slot per BuiltInDriver.
  registered_[static_cast<std::size_t>(driver)] = true;
  result_ = kDeviceOk;
  return DriverCodeOf(driver);
}

void FramebufferDevice::DeviceOpen(std::int16_t& driver, std::int16_t& mode,
                                   std::string_view /*driverDirectory*/) {
  // Driver 0 asks for autodetection, and both in/out codes are overwritten with the detected pair.
  if (driver == 0) {
    driver = detected_.driver;
    mode = detected_.mode;
  }
  // The detected adapter is checked, not the requested one, so with no adapter even an explicit
  // registered driver fails.
  if (!IsGraphDriver(detected_.driver)) {
    result_ = kDeviceNotDetected;
    return;
  }
  const std::optional<BuiltInDriver> builtIn = DriverFor(driver);
  if (!builtIn || !registered_[static_cast<std::size_t>(*builtIn)]) {
    result_ = kDeviceDriverMissing;
    return;
  }
  // For example, kEgaDriver with mode 2 fails here. On any failure the picture and opened_ stay as
  // they were.
  if (!ModeExists(driver, mode)) {
    result_ = kDeviceBadMode;
    return;
  }
  driver_ = driver;
  // This must be set before DeviceSetMode, which does nothing on an unopened device.
  opened_ = true;
  result_ = kDeviceOk;
  DeviceSetMode(mode);
}

std::string FramebufferDevice::DeviceErrorText(int code) const {
  switch (code) {
    case kDeviceOk:
      return "No error";
    case kDeviceNotDetected:
      return "No graphics adapter was found";
    case kDeviceDriverMissing:
      return "The graphics driver is not available";
    case kDeviceBadMode:
      return "The adapter has no such graphics mode";
    default:
      return "Graphics device error " + std::to_string(code);
  }
}

std::uint8_t FramebufferDevice::ColorIndex(int color) const {
  // The colour counts are powers of two, so the mask takes the number modulo the count.
  return static_cast<std::uint8_t>(color & DeviceMaxColor());
}

void FramebufferDevice::DeviceSetColor(int color) {
  color_ = ColorIndex(color);
}

void FramebufferDevice::DeviceSetBackgroundColor(int color) {
  // The colour is passed on unmasked, unlike pixel colours.
  picture_.SetBackgroundColor(color);
}

void FramebufferDevice::DevicePutPixel(int x, int y, int color) {
  picture_.SetPixel(x, y, ColorIndex(color));
}

void FramebufferDevice::DeviceLine(int x1, int y1, int x2, int y2) {
  // The framebuffer drops pixels off the screen.
  const std::uint8_t color = ColorIndex(color_);
  ForEachLinePoint(x1, y1, x2, y2, [&](int x, int y) { picture_.SetPixel(x, y, color); });
}

void FramebufferDevice::DeviceMoveTo(int x, int y) {
  textX_ = x;
  textY_ = y;
}

void FramebufferDevice::DeviceOutText(std::string_view text) {
  const std::uint8_t color = ColorIndex(color_);
  // This is recorded before drawing, because RecordConsoleText compares against textX_ before it
  // advances.
  RecordConsoleText(text, color);
  ForEachCharacter(text, [&](char32_t ch) {
    const std::array<std::uint8_t, 8>& glyph = DeviceFontGlyph(ch);
    for (int row = 0; row < kCellPixels; ++row) {
      for (int column = 0; column < kCellPixels; ++column) {
        // Bit 0x80 is the leftmost column; column 7 tests 0x01.
        if ((glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0) {
          picture_.SetPixel(textX_ + column, textY_ + row, color);
        }
      }
    }
    // Advancing per character lets a following DeviceOutText continue on the same line.
    textX_ += kCellPixels;
  });
}

void FramebufferDevice::RecordConsoleText(std::string_view text, std::uint8_t color) {
  int characters = 0;
  // Width counts characters, not UTF-8 bytes, matching the 8-pixel advance per character.
  ForEachCharacter(text, [&](char32_t) { ++characters; });
  std::vector<RecordedText>& texts = picture_.record().texts;
  // Text written on from where the last console text ended continues it.
  if (!texts.empty()) {
    RecordedText& last = texts.back();
    // For example, if the last entry is at x 0 with width 16 and textX_ is 16, at the same y and
    // colour, new text is appended and the width grows.
    if (last.role == TextRole::kConsole && last.y == textY_ && last.x + last.width == textX_ &&
        last.color == color) {
      last.text += text;
      last.width += kCellPixels * characters;
      return;
    }
  }
  // A new entry starts with no raised part, one cell high and anchored at its start.
  texts.push_back({std::string(text),
                   {},
                   textX_,
                   textY_,
                   kCellPixels * characters,
                   kCellPixels,
                   color,
                   TextRole::kConsole,
                   TextAnchor::kStart});
}

void FramebufferDevice::DeviceTextLayout() {
  // The one layout this device has: horizontal, 8 x 8, anchored top-left.
}

void FramebufferDevice::DeviceSetMode(int mode) {
  if (!opened_) return;
  mode_ = mode;
  // Replacing the Framebuffer also drops its record, so earlier lines and texts are lost. The mode
  // is not checked here.
  picture_ = EmptyScreen({driver_, static_cast<std::int16_t>(mode)});
  // The drawing colour becomes the largest index, for example 15 with 16 colours.
  color_ = DeviceMaxColor();
  textX_ = 0;
  textY_ = 0;
  graphicsMode_ = true;
}

void FramebufferDevice::DeviceRestoreText() {
  graphicsMode_ = false;
}

}  // namespace korval
