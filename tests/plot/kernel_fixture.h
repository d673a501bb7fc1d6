#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "platform/graphics_device.h"
#include "plot/plot_kernel.h"
#include "plot/plot_kernel_probe.h"
#include "support/screen_console.h"

namespace korval::testing {

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

inline SupportFiles SourceSupportFiles() {
  return SupportFiles({std::filesystem::path(KORVAL_SOURCE_DIR) / "data"});
}

// Registers the five built-in drivers, as the graph dialogue does before InitGraphic.
inline void RegisterDrivers(GraphicsDevice& device) {
  for (BuiltInDriver driver :
       {BuiltInDriver::kCga, BuiltInDriver::kEgaVga, BuiltInDriver::kHercules,
        BuiltInDriver::kAtt400, BuiltInDriver::kPc3270}) {
    device.DeviceRegisterDriver(driver);
  }
}

// A kernel on a framebuffer device of the given adapter, with the support files of the source
// tree and a scripted console.
class KernelTest : public ::testing::Test {
 protected:
  void Open(GraphicsAdapter adapter, SupportFiles files = SourceSupportFiles()) {
    device_ = std::make_unique<FramebufferDevice>(adapter);
    RegisterDrivers(*device_);
    kernel_ = std::make_unique<PlotKernel>(console_, *device_, std::move(files));
  }

  // Opens the graphics screen of the adapter (its own driver and mode).
  void Start(GraphicsAdapter adapter = {kVgaDriver, 2}) {
    Open(adapter);
    kernel_->InitGraphic(adapter.driver, adapter.mode);
  }

  PlotKernel& kernel() { return *kernel_; }
  const PlotState& state() const { return PlotKernelProbe::State(*kernel_); }
  FramebufferDevice& device() { return *device_; }
  ScreenConsole& console() { return console_; }

  // Every pixel that is not colour 0.
  PixelSet LitPixels() const {
    PixelSet lit;
    const Framebuffer& picture = device_->Picture();
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (picture.Pixel(x, y) != 0) lit.insert({x, y});
      }
    }
    return lit;
  }

  void ClearPicture() { device_->picture().Fill(0); }

  ScreenConsole console_;
  std::unique_ptr<FramebufferDevice> device_;
  std::unique_ptr<PlotKernel> kernel_;
};

}  // namespace korval::testing
