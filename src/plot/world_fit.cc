// Worlds fitted to point sets.
#include "plot/world_fit.h"

#include <cmath>

#include "plot/plot_kernel.h"

namespace korval {
namespace {

// Scales the extent low..high about its centre by |factor|.
void ScaleExtent(double factor, double& low, double& high) {
  // Example: low 2, high 6 and factor -2 give f = 2, span 4 and centre 4, so the extent becomes
  // 0..8.
  if (factor == 1.0) return;
  const double f = std::fabs(factor);
  const double span = high - low;
  const double centre = (high + low) * 0.5;
  high = f * 0.5 * span + centre;
  low = centre - span * (f * 0.5);
}

}  // namespace

void PlotKernel::FitWorldToData(int world, std::span<const PolygonPoint> points,
                                ExtentScale scale) {
  if (points.size() < 2) {
    RaiseKitError(Procedure::kFitWorldToData, KitError::kTooFewPoints);
    return;
  }
  if (world < 1 || world > kMaxWorlds) {
    RaiseKitError(Procedure::kFitWorldToData, KitError::kNumberOutOfRange);
    return;
  }
  double xMax = points[0].x;
  double xMin = xMax;
  double yMax = points[0].y;
  double yMin = yMax;
  // The first point sets both the minimum and the maximum. A later point cannot be above one and
  // below the other, so the else-if misses nothing.
  for (const PolygonPoint& p : points.subspan(1)) {
    if (p.x > xMax) {
      xMax = p.x;
    } else if (p.x < xMin) {
      xMin = p.x;
    }
    if (p.y > yMax) {
      yMax = p.y;
    } else if (p.y < yMin) {
      yMin = p.y;
    }
  }
  ScaleExtent(scale.x, xMin, xMax);
  ScaleExtent(scale.y, yMin, yMax);
  // If every x or every y is equal, the extent has zero width, and SetWorldRect refuses it with
  // kBadRectangle.
  SetWorldRect(world, xMin, yMin, xMax, yMax);
  UseWorld(world);
}

}  // namespace korval
