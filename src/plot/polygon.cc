#include "plot/polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace korval {
namespace {

// The line style 0 is solid.
constexpr int kSolid = 0;

// Keeps a screen row within the 16-bit range the kernel works in.
int ClampScreen(int v) {
  return std::clamp(v, -32767, 32767);
}

void SwapWorldVertically(PlotKernel& kernel) {
  PlotState& s = kernel.state();
  WorldRecord& world = s.worlds[static_cast<std::size_t>(s.currentWorld)];
  std::swap(world.y1, world.y2);
  kernel.UseWorld(s.currentWorld);
  kernel.UseWindow(s.currentWindow);
}

}  // namespace

void DrawMarker(PlotKernel& kernel, int x, int y, int code, int size, bool clip) {
  PlotState& s = kernel.state();
  const int savedStyle = s.lineStyle;
  kernel.SetLinePattern(kSolid);
  switch (code) {
    case kPlusMarker:
      kernel.DrawPlusSymbol(x, y, size);
      break;
    case kCrossMarker:
      kernel.DrawCrossSymbol(x, y, size);
      break;
    case kSquareMarker:
    case kFilledSquareMarker:
      kernel.DrawScreenRect(x - size, y + size, x + size, y - size, code == kFilledSquareMarker);
      break;
    case kDiamondMarker:
      kernel.DrawDiamondSymbol(x, y, size + 1);
      break;
    case kYMarker:
      kernel.DrawYSymbol(x, y, size + 1);
      break;
    case kStarMarker:
      kernel.DrawStarSymbol(x, y, size);
      break;
    case kCircleMarker:
      kernel.DrawChordCircle(x, y, size + 1);
      break;
    case kDotMarker:
      if (!clip ||
          (8 * s.windowX1 < x && x < 8 * s.windowX2 + 7 && s.windowY1 < y && y < s.windowY2)) {
        kernel.PlotPixel(x, y);
      }
      break;
    default:
      break;
  }
  kernel.SetLinePattern(savedStyle);
}

void DrawPolygon(PlotKernel& kernel, const PolygonArray& points, int first, int last, int code,
                 int size, int mode) {
  PlotState& s = kernel.state();
  // Without axes the world is turned upside down for the call, so that the row formula below
  // shows y1 at the top as the kernel's own map does.
  const bool swapped = !s.axesDrawn;
  if (swapped) SwapWorldVertically(kernel);

  if (first == 0 || std::abs(last - first) < 2) {
    kernel.ReportKitError(kProcDrawPolygon, kErrTooFewPoints);
  } else {
    const std::int16_t margins[4] = {s.axisMarginLeft, s.axisMarginRight, s.axisMarginTop,
                                     s.axisMarginBottom};
    const bool savedScreenCoordinates = s.screenCoordinates;
    s.screenCoordinates = true;
    const bool clipped = last < 0;
    last = std::abs(last);
    const WindowRecord entry = s.windows[static_cast<std::size_t>(s.currentWindow)];

    if (s.axesDrawn && s.windowX2 - s.windowX1 > 3 && s.windowY2 - s.windowY1 > 48) {
      // The plotting area inside the axes: from the vertical axis's column to the horizontal
      // axis's right end, from the vertical axis's top to the horizontal axis's row.
      kernel.SetWindowRect(s.currentWindow, s.windowX1 + 4 + s.axisMarginLeft,
                           s.windowY1 + 6 + s.axisMarginTop, s.windowX2 - 2 - s.axisMarginRight,
                           s.windowY2 - 14 - s.axisMarginBottom);
      kernel.UseWindow(s.currentWindow);
      s.axesDrawn = true;
    }

    bool lines = code >= 0;
    code = std::abs(code);
    size = std::abs(size);
    if (code == kDotMarker) lines = false;

    int baseline = 0;
    if (mode < 0) {
      const double low = std::fabs(s.worldY1);
      baseline =
          static_cast<int>(low / (low + std::fabs(s.worldY2)) * std::abs(s.windowY2 - s.windowY1)) +
          1;
    }
    const bool sticks = std::abs(mode) == 1;
    const auto segment = [&](int ax, int ay, int bx, int by) {
      if (clipped) {
        kernel.DrawScreenLine(ax, ay, bx, by);
      } else {
        kernel.DrawWorldLine(ax, ay, bx, by);
      }
    };
    // The kernel's map puts the world's y1 at the window's top; this turns it upside down.
    const auto screenRow = [&](double y) {
      return ClampScreen(s.windowY1 + s.windowY2 - 1 - kernel.WorldToScreenY(y));
    };

    if (last < 2 && s.messagesOn) {
      kernel.console().WriteLine("<DrawPolygon>: too few data pairs  -> (NPoints) >= 2");
    } else {
      const auto index = [](int k) { return static_cast<std::size_t>(k); };
      int sx = kernel.WorldToScreenX(points[index(first)].x);
      int sy = screenRow(points[index(first)].y);
      DrawMarker(kernel, sx, sy, code, size, clipped);
      if (sticks) segment(sx, s.windowY2 - baseline, sx, sy);
      for (int k = first + 1; k <= last; ++k) {
        const int nx = kernel.WorldToScreenX(points[index(k)].x);
        const int ny = screenRow(points[index(k)].y);
        DrawMarker(kernel, nx, ny, code, size, clipped);
        if (sticks) segment(nx, s.windowY2 - baseline, nx, ny);
        if (lines) segment(sx, sy, nx, ny);
        sx = nx;
        sy = ny;
      }
    }

    if (s.axesDrawn) {
      kernel.SetWindowRect(s.currentWindow, entry.x1, entry.y1, entry.x2, entry.y2);
      kernel.UseWindow(s.currentWindow);
      s.axisMarginLeft = margins[0];
      s.axisMarginRight = margins[1];
      s.axisMarginTop = margins[2];
      s.axisMarginBottom = margins[3];
      s.axesDrawn = false;
    }
    s.screenCoordinates = savedScreenCoordinates;
  }

  if (swapped) SwapWorldVertically(kernel);
}

}  // namespace korval
