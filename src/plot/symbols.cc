// Point symbols and the 52-chord circle.
#include <array>
#include <cmath>

#include "plot/plot_kernel.h"

namespace korval {
namespace {

// S[k] = 1000 sin(k * 90 / 13 degrees), rounded: a quarter circle in 13 steps.
constexpr std::array<int, 14> kQuarterCircle = {0,   121, 239, 355, 465, 568, 663,
                                                749, 823, 885, 935, 971, 993, 1000};

int RoundHalfUp(double v) {
  return static_cast<int>(v + 0.5);
}

}  // namespace

void PlotKernel::DrawPlusSymbol(int x, int y, int s) {
  DrawScreenLine(x - s, y, x + s + 2, y);
  DrawScreenLine(x, y - s, x, y + s + 1);
}

void PlotKernel::DrawCrossSymbol(int x, int y, int s) {
  DrawScreenLine(x - s, y + s, x + s + 1, y - s - 1);
  DrawScreenLine(x - s, y - s, x + s + 1, y + s + 1);
}

void PlotKernel::DrawYSymbol(int x, int y, int s) {
  DrawScreenLine(x - s, y - s, x, y);
  DrawScreenLine(x + s, y - s, x, y);
  DrawScreenLine(x, y, x, y + s);
}

void PlotKernel::DrawDiamondSymbol(int x, int y, int s) {
  DrawScreenLine(x - s, y, x, y - s - 1);
  DrawScreenLine(x, y - s + 1, x + s, y + 1);
  DrawScreenLine(x + s, y + 1, x, y + s);
  DrawScreenLine(x, y + s, x - s, y);
}

void PlotKernel::DrawStarSymbol(int x, int y, int s) {
  DrawCrossSymbol(x, y, s);
  DrawScreenLine(x - s - 2, y, x + s + 4, y);
}

void PlotKernel::DrawChordCircle(int x, int y, int r) {
  const double hx = std::abs(r * 0.001);
  const double hy = hx * state_.circleAspect;
  if (!(hx > 0)) {
    PlotPixel(x, y);
    return;
  }
  // Each quarter is 13 chords between rounded vertices; the top half sits one row lower, so
  // the rows run from y - ry + 1 to y + ry.
  int px = RoundHalfUp(kQuarterCircle[0] * hx);
  int py = RoundHalfUp(kQuarterCircle[13] * hy);
  for (std::size_t k = 1; k <= 13; ++k) {
    const int cx = RoundHalfUp(kQuarterCircle[k] * hx);
    const int cy = RoundHalfUp(kQuarterCircle[13 - k] * hy);
    DrawScreenLine(x - px, y + py, x - cx, y + cy);
    DrawScreenLine(x + px, y + py, x + cx, y + cy);
    DrawScreenLine(x + px, y - py + 1, x + cx, y - cy + 1);
    DrawScreenLine(x - px, y - py + 1, x - cx, y - cy + 1);
    px = cx;
    py = cy;
  }
}

void PlotKernel::SetCircleAspect(double aspect) {
  if (aspect != 0) state_.circleAspect = std::abs(aspect) * state_.hardwareAspect;
}

}  // namespace korval
