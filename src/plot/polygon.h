#pragma once

#include "platform/picture_record.h"

namespace korval {

// A point of a point set, in world coordinates.
struct PolygonPoint {
  double x = 0;
  double y = 0;
};

// Where the vertical sticks of a polyline start.
enum class Sticks {
  kNone,
  kFromBottomRow,  // the bottom row of the plotting area
  // The row at |y1| / (|y1| + |y2|) of the world's y range above the bottom: the level of
  // y = 0 when that range holds 0.
  kFromZeroLevel,
};

// How PlotKernel::DrawPolygon draws a point set.
struct PolygonStyle {
  Marker marker = Marker::kNone;
  int markerSize = 1;  // counted by its size
  bool linesBetweenPoints = true;
  // Lines, sticks and dots are cut at the edges of the selected window (the plotting area
  // inside the axes after DrawScaledAxes).
  bool clipToWindow = false;
  Sticks sticks = Sticks::kNone;
};

}  // namespace korval
