#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "graph/graph_screen.h"
#include "plot/plot_kernel_probe.h"
#include "support/screen_console.h"

namespace korval {

// A plotting kernel drawing on the in-memory screen of an adapter, with the program's support
// files and a scripted console.
class KernelTest : public testing::Test {
 protected:
  explicit KernelTest(const char* adapter = "cga")
      : screen_(console_, DetectAdapter(adapter), SupportFiles({KORVAL_SOURCE_DIR "/data"})) {}

  // The graphics screen open on the detected adapter: window 1 the whole screen.
  void OpenGraphics() {
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    device_.DeviceDetect(driver, mode);
    kernel_.InitGraphic(driver, mode);
  }

  const PlotState& state() const { return PlotKernelProbe::State(kernel_); }

  bool Lit(int x, int y) const { return device_.Picture().Pixel(x, y) != 0; }

  // The pixels that differ from `before`, as (x, y) pairs.
  std::vector<std::pair<int, int>> ChangedSince(const Framebuffer& before) const {
    std::vector<std::pair<int, int>> changed;
    const Framebuffer& now = device_.Picture();
    for (int y = 0; y < now.height(); ++y) {
      for (int x = 0; x < now.width(); ++x) {
        if (now.Pixel(x, y) != before.Pixel(x, y)) changed.emplace_back(x, y);
      }
    }
    return changed;
  }

  // Whether any pixel of the rectangle (both corners included) is lit.
  bool AnyLit(int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (Lit(x, y)) return true;
      }
    }
    return false;
  }

  ScreenConsole console_;
  GraphScreen screen_;
  FramebufferDevice& device_ = screen_.device();
  PlotKernel& kernel_ = screen_.kernel();
};

}  // namespace korval
