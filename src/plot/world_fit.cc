#include "plot/world_fit.h"

#include <cmath>
#include <cstdlib>

namespace korval {
namespace {

// Scales the extent low..high about its centre by |factor|.
void ScaleExtent(double factor, double& low, double& high) {
  if (factor == 1.0) return;
  const double f = std::fabs(factor);
  const double span = high - low;
  const double centre = (high + low) * 0.5;
  high = f * 0.5 * span + centre;
  low = centre - span * (f * 0.5);
}

}  // namespace

void FitWorldToData(PlotKernel& kernel, int i, const PolygonArray& points, int n, double xFactor,
                    double yFactor) {
  n = std::abs(n);
  if (n < 2) {
    kernel.ReportKitError(kProcFitWorldToData, kErrTooFewPoints);
    return;
  }
  if (i < 1 || i > kMaxWorlds) {
    kernel.ReportKitError(kProcFitWorldToData, kErrIndexOutOfRange);
    return;
  }
  double xMax = points[1].x;
  double xMin = xMax;
  double yMax = points[1].y;
  double yMin = yMax;
  for (int k = 2; k <= n; ++k) {
    const PolygonPoint& p = points[static_cast<std::size_t>(k)];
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
  ScaleExtent(xFactor, xMin, xMax);
  ScaleExtent(yFactor, yMin, yMax);
  kernel.SetWorldRect(i, xMin, yMin, xMax, yMax);
  kernel.UseWorld(i);
}

}  // namespace korval
