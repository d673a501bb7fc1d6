#pragma once

#include "plot/plot_kernel.h"
#include "plot/polygon.h"

namespace korval {

// Defines world i (1..4) as the bounding rectangle of points 1..|n|, each extent scaled about
// its centre by |xFactor| and |yFactor| (exactly 1.0 leaves it as it is), and selects it; the
// map follows with the next UseWindow. Kit errors of procedure 7: fewer than two points (4), a
// world index out of range (2); a rectangle of no width or height is refused by SetWorldRect.
void FitWorldToData(PlotKernel& kernel, int i, const PolygonArray& points, int n, double xFactor,
                    double yFactor);

}  // namespace korval
