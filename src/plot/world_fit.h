#pragma once

namespace korval {

// The factors by which PlotKernel::FitWorldToData scales the data's extent about its centre,
// each counted by its size: 2 doubles it, 0.5 halves it, exactly 1 leaves it as it is.
struct ExtentScale {
  double x = 1.0;
  double y = 1.0;
};

}  // namespace korval
