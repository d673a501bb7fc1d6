/*
 * Builds the kit around its console, device and reporter, and holds the scope guards that put
 * drawing state back when they go out of scope. StopProgram ends the program by throwing
 * ProgramStop(0).
 */
#include "plot/plot_kernel.h"

#include "ui/failures.h"

namespace korval {

// Reports go to consoleReporter_, the kernel's own reporter writing to the same console.
PlotKernel::PlotKernel(Console& console, GraphicsDevice& device, SupportFiles supportFiles)
    : PlotKernel(console, device, consoleReporter_, std::move(supportFiles)) {}

PlotKernel::PlotKernel(Console& console, GraphicsDevice& device, KitReporter& reporter,
                       SupportFiles supportFiles)
    : console_(console),
      device_(device),
      consoleReporter_(console),
      reporter_(reporter),
      supportFiles_(std::move(supportFiles)),
      graphicsConsole_(*this) {}

PlotKernel::~PlotKernel() {
  // The console must never keep writing to a graphics console that no longer exists.
  RestoreConsoleOutput();
}

void PlotKernel::StopProgram() {
  throw ProgramStop(0);
}

// Saving the style first lets the destructor put it back through SetLinePattern, which also
// restarts the pattern position.
PlotKernel::LineStyleScope::LineStyleScope(PlotKernel& kernel, int style)
    : kernel_(kernel), saved_(kernel.state_.lineStyle) {
  kernel_.SetLinePattern(style);
}

PlotKernel::LineStyleScope::~LineStyleScope() {
  kernel_.SetLinePattern(saved_);
}

// A window number of 0 saves an empty record, which the destructor then ignores.
PlotKernel::WindowRectScope::WindowRectScope(PlotKernel& kernel)
    : kernel_(kernel),
      window_(kernel.state_.currentWindow),
      saved_(window_ == 0 ? WindowRecord{} : kernel.state_.Window(window_)) {}

PlotKernel::WindowRectScope::~WindowRectScope() {
  if (window_ == 0) return;  // no window was ever selected
  kernel_.StoreWindowRect(window_, saved_.x1, saved_.y1, saved_.x2, saved_.y2);
  kernel_.SelectWindow(window_);
}

}  // namespace korval
