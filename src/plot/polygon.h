#pragma once

#include <array>

#include "plot/plot_kernel.h"

namespace korval {

inline constexpr int kPolygonCapacity = 100;

struct PolygonPoint {
  double x = 0;
  double y = 0;
};

// The point sets of a graph: pairs 1..kPolygonCapacity (element 0 unused).
using PolygonArray = std::array<PolygonPoint, kPolygonCapacity + 1>;

// Symbol codes of DrawMarker (any other code draws nothing).
inline constexpr int kPlusMarker = 1;
inline constexpr int kCrossMarker = 2;
inline constexpr int kSquareMarker = 3;
inline constexpr int kFilledSquareMarker = 4;
inline constexpr int kDiamondMarker = 5;
inline constexpr int kYMarker = 6;
inline constexpr int kStarMarker = 7;
inline constexpr int kCircleMarker = 8;
inline constexpr int kDotMarker = 9;

// One point symbol at screen position (x, y) of size `size`, drawn solid (the line style is put
// back afterwards). The dot (code 9) is kept inside the window when `clip` is set.
void DrawMarker(PlotKernel& kernel, int x, int y, int code, int size, bool clip);

// Points first..|last| as a polyline in the selected world and window: a symbol |code| of size
// |size| at each point, lines between them when code >= 0 (never with the dot), a vertical
// stick from a baseline to each point when |mode| = 1 (mode < 0: the baseline at the level of
// y = 0 of the world's range, else the bottom row). A negative last clips lines, sticks and
// dots to the plotting area. After DrawScaledAxes the points go into the plotting area inside
// the axes with y growing upwards, and the axes state is consumed; without axes the world is
// shown with y1 at the top. Fewer than three points between first and last is kit error 4 of
// procedure 18, nothing drawn.
void DrawPolygon(PlotKernel& kernel, const PolygonArray& points, int first, int last, int code,
                 int size, int mode);

}  // namespace korval
