// Windows, worlds, the world-to-screen map, clipping and patterned lines.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "plot/plot_kernel.h"
#include "ui/characters.h"

namespace korval {
namespace {

// The bound ClampTruncate keeps every computed screen coordinate within, matching the kernel's
// 16-bit range.
constexpr double kScreenLimit = 32767.0;

// The built-in line patterns of styles 0 to 4, most significant bit first.
constexpr std::array<std::uint8_t, 5> kLineStyleTable = {0xFF, 0x88, 0xF8, 0xE4, 0xEE};

// Clamps to -32767..32767, then truncates toward zero. A value that is not a number counts
// as beyond the upper limit, so it lands off the screen instead of being undefined.
int ClampTruncate(double v) {
  if (!(v <= kScreenLimit)) return 32767;
  if (v < -kScreenLimit) return -32767;
  // Truncation goes toward zero, so 3.7 becomes 3 and -3.7 becomes -3, not -4.
  return static_cast<int>(v);
}

// The eight on/off pixels of a line style, the most significant bit first.
std::uint8_t PatternOf(int lineStyle) {
  // Styles 0 to 4 index the table. Any other value is its own pattern through its low byte:
  // SetLinePattern stores 6 as 262, and 262 & 255 gives back 6.
  return lineStyle < 5 ? kLineStyleTable[static_cast<std::size_t>(lineStyle)]
                       : static_cast<std::uint8_t>(lineStyle & 255);
}

// -1 below lo, +1 above hi, 0 inside.
int RegionCode(int v, int lo, int hi) {
  // One axis at a time. ClipScreenLine calls it once for x and once for y, with the window's
  // inclusive pixel bounds.
  return v < lo ? -1 : (v > hi ? 1 : 0);
}

}  // namespace

void PlotKernel::SetWorldRect(int world, double x1, double y1, double x2, double y2) {
  // A world's extent must not be zero on either axis, because SelectWindow divides by x2 - x1 and
  // y2 - y1. A reversed pair such as y1 > y2 is accepted, and SwapWorldVertically relies on that.
  if (world < 1 || world > kMaxWorlds) {
    RaiseKitError(Procedure::kSetWorldRect, KitError::kNumberOutOfRange);
    return;
  }
  if (x1 == x2 || y1 == y2) {
    RaiseKitError(Procedure::kSetWorldRect, KitError::kBadRectangle);
    return;
  }
  state_.World(world) = {x1, y1, x2, y2};
  // UseWorld accepts numbers up to the highest world ever stored here.
  if (state_.maxWorldDefined < world) state_.maxWorldDefined = static_cast<std::int16_t>(world);
}

void PlotKernel::UseWorld(int world) {
  if (world < 1 || world > state_.maxWorldDefined) {
    RaiseKitError(Procedure::kUseWorld, KitError::kNumberOutOfRange);
    return;
  }
  // Only the world's bounds are copied. The scale and offset change only when SelectWindow runs
  // next, which is why SwapWorldVertically calls both.
  SelectWorld(world);
}

void PlotKernel::SelectWorld(int world) {
  const WorldRecord& record = state_.World(world);
  state_.currentWorld = static_cast<std::int16_t>(world);
  state_.worldX1 = record.x1;
  state_.worldY1 = record.y1;
  state_.worldX2 = record.x2;
  state_.worldY2 = record.y2;
}

void PlotKernel::SetWindowRect(int window, int x1, int y1, int x2, int y2) {
  if (window < 1 || window > kMaxWindows) {
    RaiseKitError(Procedure::kSetWindowRect, KitError::kNumberOutOfRange);
    return;
  }
  // x is counted in byte columns of 8 pixels and y in pixel rows. A rectangle one column wide or
  // one row high (x1 == x2 or y1 == y2) passes.
  if (!(0 <= x1 && x1 <= x2 && x2 <= state_.lastByteColumn && 0 <= y1 && y1 <= y2 &&
        y2 <= state_.maxPixelY)) {
    RaiseKitError(Procedure::kSetWindowRect, KitError::kBadRectangle);
    return;
  }
  StoreWindowRect(window, x1, y1, x2, y2);
}

void PlotKernel::StoreWindowRect(int window, int x1, int y1, int x2, int y2) {
  WindowRecord& record = state_.Window(window);
  record.x1 = static_cast<std::int16_t>(x1);
  record.y1 = static_cast<std::int16_t>(y1);
  record.x2 = static_cast<std::int16_t>(x2);
  record.y2 = static_cast<std::int16_t>(y2);
  record.headerDrawn = false;
  if (state_.maxWindowDefined < window) state_.maxWindowDefined = static_cast<std::int16_t>(window);
}

void PlotKernel::SetWindowRectUntitled(int window, int x1, int y1, int x2, int y2) {
  SetWindowRect(window, x1, y1, x2, y2);
  // The header is cleared only when lastKitError holds -1 after the call. The range test keeps
  // Window(window) within bounds even if the call was refused.
  if (state_.lastKitError == -1 && window >= 1 && window <= kMaxWindows) {
    WindowRecord& record = state_.Window(window);
    record.headerText.clear();
    record.headerDrawn = false;
  }
}

void PlotKernel::SetWindowTitle(int window, std::string_view text) {
  if (window < 1 || window > kMaxWindows) {
    RaiseKitError(Procedure::kSetWindowRect, KitError::kNumberOutOfRange);
    return;
  }
  // The title is cut to the first kMaxHeaderLength characters.
  state_.Window(window).headerText = FirstCharacters(text, kMaxHeaderLength);
}

void PlotKernel::UseWindow(int window) {
  if (window < 1 || window > state_.maxWindowDefined) {
    RaiseKitError(Procedure::kUseWindow, KitError::kNumberOutOfRange);
    return;
  }
  SelectWindow(window);
}

void PlotKernel::SelectWindow(int window) {
  PlotState& s = state_;
  const WindowRecord& record = s.Window(window);
  s.currentWindow = static_cast<std::int16_t>(window);
  s.windowX1 = record.x1;
  s.windowY1 = record.y1;
  s.windowX2 = record.x2;
  s.windowY2 = record.y2;
  // World x1 maps to the window's first pixel column, x2 to its last (8 * x2 + 7); world y1 to
  // the top row, y2 to the bottom row.
  s.scaleX = (8.0 * (s.windowX2 - s.windowX1) + 7.0) / (s.worldX2 - s.worldX1);
  // Example: rows 10 to 110 and world y from 0 to 50 give scaleY = 100 / 50 = 2 and offsetY = 10,
  // so y = 25 maps to row 60. For x, columns 2 to 11 and world x from 0 to 79 give scaleX = 79 /
  // 79 = 1 and offsetX = 16, so x = 79 maps to pixel 95, which is 8 * 11 + 7.
  s.scaleY = static_cast<double>(s.windowY2 - s.windowY1) / (s.worldY2 - s.worldY1);
  s.offsetX = 8.0 * s.windowX1 - s.worldX1 * s.scaleX;
  s.offsetY = s.windowY1 - s.worldY1 * s.scaleY;
  // Selecting any window drops the axes and their margins. For this reason DrawPolygon sets
  // axesDrawn again after its own UseWindow.
  if (s.axesDrawn) {
    s.axesDrawn = false;
    s.axisMarginLeft = 0;
    s.axisMarginRight = 0;
    s.axisMarginTop = 0;
    s.axisMarginBottom = 0;
  }
}

int PlotKernel::WorldToScreenX(double x) const {
  return ClampTruncate(state_.scaleX * x + state_.offsetX);
}

int PlotKernel::WorldToScreenY(double y) const {
  return ClampTruncate(state_.scaleY * y + state_.offsetY);
}

// Clips the segment to the selected window in place. It returns true when something is left to
// draw and false when the segment misses the window. With clipping off, it returns true and leaves
// the ends untouched.
bool PlotKernel::ClipScreenLine(int& x1, int& y1, int& x2, int& y2) const {
  if (!state_.clippingOn) return true;
  const int xlo = 8 * state_.windowX1;
  const int xhi = 8 * state_.windowX2 + 7;
  const int ylo = state_.windowY1;
  const int yhi = state_.windowY2;
  int cx1 = RegionCode(x1, xlo, xhi);
  int cy1 = RegionCode(y1, ylo, yhi);
  int cx2 = RegionCode(x2, xlo, xhi);
  int cy2 = RegionCode(y2, ylo, yhi);
  if (cx1 == 0 && cy1 == 0 && cx2 == 0 && cy2 == 0) return true;

  // Moves an end onto the edge b along the line: the other coordinate changes by the slope
  // times the distance to the edge. Differences are exact integers before becoming reals.
  const auto shifted = [](int from, int to, int alongFrom, int alongTo, int b) {
    const double slope = static_cast<double>(to - from) / static_cast<double>(alongTo - alongFrom);
    // Example: window pixels 0..79 and a segment from (-10, 0) to (10, 20). The slope is 20 / 20 =
    // 1, the edge is b = 0, and y1 becomes 0 + 10 = 10 while x1 becomes 0.
    return from + ClampTruncate(slope * static_cast<double>(b - alongFrom));
  };

  // The x edges are handled first. A vertical segment skips this pass, and its y ends are clipped
  // below.
  if (x1 != x2) {
    if (cx1 != 0) {
      const int b = cx1 < 0 ? xlo : xhi;
      if (y1 != y2) y1 = shifted(y1, y2, x1, x2, b);
      x1 = b;
    }
    if (cx2 != 0 && x1 != x2) {
      const int b = cx2 < 0 ? xlo : xhi;
      if (y1 != y2) y2 = shifted(y1, y2, x1, x2, b);
      x2 = b;
    }
    // The x pass has moved the y ends, so their codes are taken again before the y pass.
    cy1 = RegionCode(y1, ylo, yhi);
    cy2 = RegionCode(y2, ylo, yhi);
  }
  if (y1 != y2) {
    if (cy1 != 0) {
      const int b = cy1 < 0 ? ylo : yhi;
      if (x1 != x2) x1 = shifted(x1, x2, y1, y2, b);
      y1 = b;
    }
    if (cy2 != 0) {
      const int b = cy2 < 0 ? ylo : yhi;
      if (x1 != x2) x2 = shifted(x1, x2, y1, y2, b);
      y2 = b;
    }
  }
  // After both passes, an end can still lie outside, for example when the segment passes beyond a
  // corner of the window. The y pass may also have moved x, so x is tested again.
  if (RegionCode(y1, ylo, yhi) != 0 || RegionCode(y2, ylo, yhi) != 0) return false;
  return RegionCode(x1, xlo, xhi) == 0 && RegionCode(x2, xlo, xhi) == 0;
}

void PlotKernel::SetLinePattern(int style) {
  const int v = style & 0xFFFF;  // read as an unsigned 16-bit value
  // Example: -1 is read as 65535, which is above 5, so (65535 & 255) + 256 = 511 is stored, and
  // PatternOf later gives 255.
  state_.lineStyle = static_cast<std::int16_t>(v > 5 ? (v & 255) + 256 : v);
  const int pattern = PatternOf(state_.lineStyle);
  for (int k = 0; k < 8; ++k) {
    // Bit k of the pattern goes to index 7 - k, so index 0 holds the most significant bit.
    state_.linePatternBits[static_cast<std::size_t>(7 - k)] = ((pattern >> k) & 1) != 0;
  }
  // The first increment in WalkLine wraps this to 0, so a new pattern starts at its top bit. Later
  // lines continue the phase where the last line stopped.
  state_.linePatternPos = 7;
}

// A four-connected walk that moves along x or along y at each step, never both. It plots every
// pixel except the final end. Example: (0,0) to (2,1) plots (0,0), (1,0) and (1,1). A segment of
// zero length plots nothing.
void PlotKernel::WalkLine(int x1, int y1, int x2, int y2) {
  if (x1 != x2 || y1 != y2) NoteLine(x1, y1, x2, y2, PatternOf(state_.lineStyle));
  int x = x1;
  int y = y1;
  const int sx = x1 > x2 ? -1 : 1;
  const int sy = y1 > y2 ? -1 : 1;
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  // With dx = 0, e starts at -1 and stays there, so every step goes along y.
  int e = dx == 0 ? -1 : 0;
  while (x != x2 || y != y2) {
    // Style 0 plots every pixel and leaves linePatternPos unchanged.
    if (state_.lineStyle == 0) {
      PlotPixel(x, y);
    } else {
      state_.linePatternPos = static_cast<std::uint8_t>((state_.linePatternPos + 1) % 8);
      if (state_.linePatternBits[state_.linePatternPos]) PlotPixel(x, y);
    }
    if (e < 0) {
      y += sy;
      e += dx;
    } else {
      x += sx;
      e -= dy;
    }
  }
}

void PlotKernel::DrawWorldLine(double x1, double y1, double x2, double y2) {
  // In screen-coordinate mode the arguments are already pixels. They are only clamped, neither
  // mapped nor clipped.
  if (state_.screenCoordinates) {
    WalkLine(ClampTruncate(x1), ClampTruncate(y1), ClampTruncate(x2), ClampTruncate(y2));
    return;
  }
  int sx1 = WorldToScreenX(x1);
  int sy1 = WorldToScreenY(y1);
  int sx2 = WorldToScreenX(x2);
  int sy2 = WorldToScreenY(y2);
  if (ClipScreenLine(sx1, sy1, sx2, sy2)) WalkLine(sx1, sy1, sx2, sy2);
}

void PlotKernel::DrawScreenLine(int x1, int y1, int x2, int y2) {
  if (ClipScreenLine(x1, y1, x2, y2)) WalkLine(x1, y1, x2, y2);
}

void PlotKernel::UnclippedSpan(int xa, int xb, int y) {
  // Solid spans go to the device's line, which draws both ends; patterned ones are walked.
  if (state_.lineStyle == 0) {
    DrawDeviceSpan(xa, xb, y);
  } else {
    // WalkLine leaves out the span's last pixel, unlike the device's line.
    WalkLine(xa, y, xb, y);
  }
}

void PlotKernel::ClippedSpan(int xa, int xb, int y) {
  int ya = y;
  int yb = y;
  // ya equals yb, so the y pass of the clip never moves x.
  if (ClipScreenLine(xa, ya, xb, yb)) UnclippedSpan(xa, xb, ya);
}

void PlotKernel::DrawScreenRect(int x1, int y1, int x2, int y2, bool fill) {
  if (fill) {
    // A filled rectangle is one clipped span per row, with both the first and the last row
    // included.
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) ClippedSpan(x1, x2, y);
    return;
  }
  // The horizontal edges are drawn as spans. The vertical edges are walks whose missing end pixels
  // fall on those spans.
  ClippedSpan(x1, x2, y1);
  DrawScreenLine(x2, y1, x2, y2);
  ClippedSpan(x1, x2, y2);
  DrawScreenLine(x1, y2, x1, y1);
}

void PlotKernel::DrawRect(int x1, int y1, int x2, int y2) {
  UnclippedSpan(x1, x2, y1);
  // Like DrawScreenRect's outline, but with no clipping at all.
  WalkLine(x2, y1, x2, y2);
  UnclippedSpan(x1, x2, y2);
  WalkLine(x1, y2, x1, y1);
}

void PlotKernel::PlotPixel(int x, int y) {
  // Plots in the device's current colour, not in state_.drawColor.
  device_.DevicePutPixel(x, y, device_.DeviceGetColor());
}

void PlotKernel::DrawDeviceSpan(int x1, int x2, int y) {
  // Noted as a solid line whatever the current style is, since this path is taken only for style
  // 0.
  NoteLine(x1, y, x2, y, PatternOf(kSolidLine));
  device_.DeviceLine(x1, y, x2, y);
}

void PlotKernel::SetDrawColor(int color) {
  device_.DeviceSetColor(color);
  // The stored copy keeps only the low 8 bits of the colour.
  state_.drawColor = static_cast<std::uint8_t>(color);
}

void PlotKernel::SetBackgroundColor(int color) {
  device_.DeviceSetBackgroundColor(color);
}

}  // namespace korval
