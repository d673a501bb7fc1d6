#include "plot/plot_kernel.h"

#include "ui/failures.h"

namespace korval {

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

}  // namespace korval
