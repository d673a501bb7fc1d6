#pragma once

#include "plot/plot_kernel.h"

namespace korval {

// The kit's tests look into the state the kernel keeps to itself, and set up the few states
// no operation of the kit leads to.
class PlotKernelProbe {
 public:
  static const PlotState& State(const PlotKernel& kernel) { return kernel.state_; }
  static PlotState& Rig(PlotKernel& kernel) { return kernel.state_; }
};

}  // namespace korval
