// Point sets drawn as polylines with point symbols.
#include "plot/polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "plot/plot_kernel.h"

namespace korval {
namespace {

// Keeps a screen row within the 16-bit range the kernel works in.
int ClampScreen(int v) {
  return std::clamp(v, -32767, 32767);
}

}  // namespace

void PlotKernel::SwapWorldVertically() {
  if (state_.currentWorld == 0) return;  // before the first InitGraphic
  WorldRecord& world = state_.World(state_.currentWorld);
  std::swap(world.y1, world.y2);
  SelectWorld(state_.currentWorld);
  SelectWindow(state_.currentWindow);
}

void PlotKernel::DrawMarker(int x, int y, Marker marker, int size, bool clip) {
  const PlotState& s = state_;
  const LineStyleScope solid(*this, kSolidLine);
  // The symbol is noted whole, not stroke by stroke: where its centre is shown.
  const LineRoleScope strokes(*this, std::nullopt);
  const bool centreShown = !s.clippingOn || (8 * s.windowX1 <= x && x <= 8 * s.windowX2 + 7 &&
                                             s.windowY1 <= y && y <= s.windowY2);
  if (marker != Marker::kDot && centreShown) NoteMark(x, y, marker, size);
  switch (marker) {
    case Marker::kNone:
      break;
    case Marker::kPlus:
      DrawPlusSymbol(x, y, size);
      break;
    case Marker::kCross:
      DrawCrossSymbol(x, y, size);
      break;
    case Marker::kSquare:
    case Marker::kFilledSquare:
      DrawScreenRect(x - size, y + size, x + size, y - size, marker == Marker::kFilledSquare);
      break;
    case Marker::kDiamond:
      DrawDiamondSymbol(x, y, size + 1);
      break;
    case Marker::kY:
      DrawYSymbol(x, y, size + 1);
      break;
    case Marker::kStar:
      DrawStarSymbol(x, y, size);
      break;
    case Marker::kCircle:
      DrawChordCircle(x, y, size + 1);
      break;
    case Marker::kDot:
      if (!clip ||
          (8 * s.windowX1 < x && x < 8 * s.windowX2 + 7 && s.windowY1 < y && y < s.windowY2)) {
        PlotPixel(x, y);
        NoteMark(x, y, marker, size);
      }
      break;
  }
}

void PlotKernel::DrawPolygon(std::span<const PolygonPoint> points, const PolygonStyle& style) {
  PlotState& s = state_;
  // Without axes the world is turned upside down for the call, so that the row formula of
  // DrawPolygonPoints shows y1 at the top as the kernel's own map does.
  class UpsideDownWorld {
   public:
    explicit UpsideDownWorld(PlotKernel& kernel) : kernel_(kernel) {
      kernel_.SwapWorldVertically();
    }
    ~UpsideDownWorld() { kernel_.SwapWorldVertically(); }
    UpsideDownWorld(const UpsideDownWorld&) = delete;
    UpsideDownWorld& operator=(const UpsideDownWorld&) = delete;

   private:
    PlotKernel& kernel_;
  };
  std::optional<UpsideDownWorld> upsideDown;
  if (!s.axesDrawn) upsideDown.emplace(*this);

  if (points.size() < 3) {
    RaiseKitError(Procedure::kDrawPolygon, KitError::kTooFewPoints);
    return;
  }
  const SwitchScope screenCoordinates(s.screenCoordinates, true);
  if (!s.axesDrawn) {
    DrawPolygonPoints(points, style);
    return;
  }

  // The axes are used up: on the way out the window has its rectangle of entry again, the
  // margins their values, and the axes state is clear.
  const std::int16_t margins[4] = {s.axisMarginLeft, s.axisMarginRight, s.axisMarginTop,
                                   s.axisMarginBottom};
  {
    const WindowRectScope entry(*this);
    if (s.windowX2 - s.windowX1 > 3 && s.windowY2 - s.windowY1 > 48) {
      // The plotting area inside the axes: from the vertical axis's column to the horizontal
      // axis's right end, from the vertical axis's top to the horizontal axis's row.
      SetWindowRect(s.currentWindow, s.windowX1 + 4 + s.axisMarginLeft,
                    s.windowY1 + 6 + s.axisMarginTop, s.windowX2 - 2 - s.axisMarginRight,
                    s.windowY2 - 14 - s.axisMarginBottom);
      UseWindow(s.currentWindow);
      s.axesDrawn = true;
    }
    DrawPolygonPoints(points, style);
  }
  s.axisMarginLeft = margins[0];
  s.axisMarginRight = margins[1];
  s.axisMarginTop = margins[2];
  s.axisMarginBottom = margins[3];
  s.axesDrawn = false;
}

void PlotKernel::DrawPolygonPoints(std::span<const PolygonPoint> points,
                                   const PolygonStyle& style) {
  const PlotState& s = state_;
  const bool lines = style.linesBetweenPoints && style.marker != Marker::kDot;
  const int size = std::abs(style.markerSize);
  int baseline = 0;
  if (style.sticks == Sticks::kFromZeroLevel) {
    const double low = std::fabs(s.worldY1);
    baseline =
        static_cast<int>(low / (low + std::fabs(s.worldY2)) * std::abs(s.windowY2 - s.windowY1)) +
        1;
  }
  const bool sticks = style.sticks != Sticks::kNone;
  const auto segment = [&](LineRole role, int ax, int ay, int bx, int by) {
    const LineRoleScope noted(*this, role);
    if (style.clipToWindow) {
      DrawScreenLine(ax, ay, bx, by);
    } else {
      DrawWorldLine(ax, ay, bx, by);
    }
  };
  // The kernel's map puts the world's y1 at the window's top; this turns it upside down.
  const auto screenRow = [&](double y) {
    return ClampScreen(s.windowY1 + s.windowY2 - 1 - WorldToScreenY(y));
  };

  int sx = 0;
  int sy = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const int nx = WorldToScreenX(points[k].x);
    const int ny = screenRow(points[k].y);
    DrawMarker(nx, ny, style.marker, size, style.clipToWindow);
    if (sticks) segment(LineRole::kStick, nx, s.windowY2 - baseline, nx, ny);
    if (lines && k > 0) segment(LineRole::kPolyline, sx, sy, nx, ny);
    sx = nx;
    sy = ny;
  }
}

}  // namespace korval
