#pragma once

#include "platform/graphics_adapter.h"
#include "platform/graphics_device.h"
#include "platform/support_files.h"
#include "plot/plot_kernel.h"
#include "ui/console.h"

namespace korval {

// The screen a graph is drawn on: an in-memory graphics device of an adapter, with the drivers
// the program carries registered, and the plotting kit drawing on it.
class GraphScreen {
 public:
  // The kit's reports go to the console, with their waits.
  GraphScreen(Console& console, GraphicsAdapter adapter,
              SupportFiles supportFiles = SupportFiles::Standard());
  // The kit's reports go to `reporter`.
  GraphScreen(Console& console, GraphicsAdapter adapter, KitReporter& reporter,
              SupportFiles supportFiles = SupportFiles::Standard());
  GraphScreen(const GraphScreen&) = delete;
  GraphScreen& operator=(const GraphScreen&) = delete;

  FramebufferDevice& device() { return device_; }
  const FramebufferDevice& device() const { return device_; }
  PlotKernel& kernel() { return kernel_; }
  const PlotKernel& kernel() const { return kernel_; }

 private:
  FramebufferDevice device_;
  PlotKernel kernel_;
};

}  // namespace korval
