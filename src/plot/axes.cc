#include "plot/axes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korval {
namespace {

constexpr int kLabelLength = 5;
constexpr int kVerticalTickSpacing = 7;
constexpr int kHorizontalTickSpacing = 30;

// Spreads the pixels left over by a fixed tick spacing along an axis: `rest` extra pixels over
// `intervals` ticks, at most one per tick, the first tick always gaining one.
class TickAccumulator {
 public:
  TickAccumulator(int rest, int intervals)
      : fraction_(static_cast<double>(rest) / intervals), accumulator_(-fraction_) {}

  int NextTickCarry() {
    accumulator_ += fraction_;
    if (accumulator_ >= 0) {
      accumulator_ -= 1;
      return 1;
    }
    return 0;
  }

 private:
  double fraction_;
  double accumulator_;
};

int LabelDensityStep(int density) {
  return 10 - density;
}

void SetWindowTo(PlotKernel& kernel, const WindowRecord& rectangle) {
  const int current = kernel.state().currentWindow;
  kernel.SetWindowRect(current, rectangle.x1, rectangle.y1, rectangle.x2, rectangle.y2);
  kernel.UseWindow(current);
}

}  // namespace

int DecimalExponent(double v) {
  if (v == 0) return 0;
  const double magnitude = std::fabs(v);
  if (magnitude >= 1) return static_cast<int>(std::log(magnitude) / std::log(10.0));
  return -static_cast<int>(std::fabs(std::log(magnitude)) / std::log(10.0) + 1);
}

std::string LabelText(double v, int e) {
  char text[64];
  std::snprintf(text, sizeof text, "%5.2f", v * std::exp(-e * std::log(10.0)));
  return text;
}

void DrawScaleLabel(PlotKernel& kernel, int column, int row, int e, double v) {
  const std::string text = LabelText(v, e).substr(0, kLabelLength);
  int x = column;
  for (const char ch : text) kernel.DrawFontChar(x, row - 3, 1, ch);
}

void DrawExponentMark(PlotKernel& kernel, int column, int row, int e) {
  int x = column + 1;
  kernel.DrawFontChar(x, row - 3, 1, '1');
  kernel.DrawFontChar(x, row - 3, 1, '0');
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "%3d", e);
  x -= 7;
  for (const char* ch = exponent; *ch != '\0'; ++ch) kernel.DrawFontChar(x, row - 6, 1, *ch);
}

void DrawScaledAxes(PlotKernel& kernel, int horizontalDensity, int verticalDensity, int leftInset,
                    int topInset, int rightInset, int bottomInset, int horizontalZeroStyle,
                    int verticalZeroStyle, bool arrows) {
  PlotState& s = kernel.state();
  // Every line below is in screen pixels, unclipped, without its end pixel.
  const int savedStyle = s.lineStyle;
  kernel.SetLinePattern(0);
  const bool savedScreenCoordinates = s.screenCoordinates;
  s.screenCoordinates = true;

  const WindowRecord entry = s.windows[static_cast<std::size_t>(s.currentWindow)];
  kernel.SetWindowRect(s.currentWindow, entry.x1 + leftInset, entry.y1 + topInset,
                       entry.x2 - rightInset, entry.y2 - bottomInset);
  kernel.UseWindow(s.currentWindow);

  if ((horizontalDensity < 0) != (verticalDensity < 0)) {
    const bool savedHeaders = s.headersOn;
    s.headersOn = false;
    kernel.DrawWindowFrame();
    s.headersOn = savedHeaders;
  }
  horizontalDensity = std::abs(horizontalDensity);
  verticalDensity = std::abs(verticalDensity);
  if (horizontalDensity > 9) horizontalDensity = 0;
  if (verticalDensity > 9) verticalDensity = 0;

  const int x1 = s.windowX1;
  const int y1 = s.windowY1;
  const int x2 = s.windowX2;
  const int y2 = s.windowY2;
  const int axisColumn = 8 * (x1 + 4);
  const int axisRow = y2 - 14;
  const int top = y1 + 6;
  const int rightEnd = 8 * x2 - 9;
  const int verticalLength = y2 - y1 - 20;
  const int horizontalLength = 8 * std::abs(x2 - x1) - 41;
  const double worldX1 = s.worldX1;
  const double worldY1 = s.worldY1;
  const double worldX2 = s.worldX2;
  const double worldY2 = s.worldY2;

  if (horizontalZeroStyle >= 0 || verticalZeroStyle >= 0) {
    const bool savedClipping = s.clippingOn;
    s.clippingOn = true;
    const WindowRecord reduced = s.windows[static_cast<std::size_t>(s.currentWindow)];
    kernel.SetWindowRect(s.currentWindow, x1 + 4, y1 + 6, x2 - 2, y2 - 14);
    kernel.UseWindow(s.currentWindow);
    s.screenCoordinates = false;
    if (horizontalZeroStyle >= 0) {
      // The kernel's map puts Y1 at the top; with the axis pointing up, 0 lies at Y1 + Y2.
      kernel.SetLinePattern(horizontalZeroStyle);
      kernel.DrawWorldLine(worldX1, worldY1 + worldY2, worldX2, worldY1 + worldY2);
      kernel.SetLinePattern(0);
    }
    if (verticalZeroStyle >= 0) {
      kernel.SetLinePattern(verticalZeroStyle);
      kernel.DrawWorldLine(0, worldY1, 0, worldY2);
      kernel.SetLinePattern(0);
    }
    s.clippingOn = savedClipping;
    s.screenCoordinates = true;
    SetWindowTo(kernel, reduced);
  }

  const auto line = [&](int ax, int ay, int bx, int by) { kernel.DrawWorldLine(ax, ay, bx, by); };
  line(axisColumn, axisRow, axisColumn, top);
  if (arrows) {
    line(axisColumn, top, axisColumn - 4, top + 4);
    line(axisColumn, top, axisColumn + 4, top + 4);
    kernel.PlotPixel(axisColumn, top - 1);
  }
  line(axisColumn, axisRow, rightEnd + 1, axisRow);
  if (arrows) {
    line(rightEnd, axisRow, rightEnd - 4, axisRow - 4);
    line(rightEnd, axisRow, rightEnd - 4, axisRow + 4);
  }

  if (std::abs(axisRow - top) >= 35 && std::abs(rightEnd - axisColumn) >= 150) {
    line(axisColumn, axisRow, axisColumn - 4, axisRow);
    line(axisColumn, axisRow, axisColumn, axisRow + 4);

    // Vertical scale: N intervals of 7 pixels and the pixels left over.
    const int intervals = verticalLength / kVerticalTickSpacing;
    const int verticalRest = verticalLength - kVerticalTickSpacing * intervals;
    const int exponentY =
        DecimalExponent(std::fabs(worldY1) >= std::fabs(worldY2) ? worldY1 : worldY2);
    DrawScaleLabel(kernel, 8 * x1, axisRow + 1, exponentY, worldY1);
    if (exponentY != 0) DrawExponentMark(kernel, 8 * x1 + 1, top + 2, exponentY);
    TickAccumulator verticalCarry(verticalRest, intervals);
    const double valueStepY = (worldY2 - worldY1) / intervals;
    int position = axisRow;
    for (int i = 1; i <= intervals; ++i) {
      position = position - kVerticalTickSpacing - verticalCarry.NextTickCarry();
      if (position > y1 + 13) {
        line(axisColumn, position, axisColumn - 4, position);
        if (i % LabelDensityStep(verticalDensity) == 0) {
          DrawScaleLabel(kernel, 8 * x1, position + 1, exponentY, worldY1 + i * valueStepY);
        }
      }
    }

    // Horizontal scale: M intervals of 30 pixels.
    const int exponentX =
        DecimalExponent(std::fabs(worldX1) >= std::fabs(worldX2) ? worldX1 : worldX2);
    DrawScaleLabel(kernel, axisColumn - 14, axisRow + 10, exponentX, worldX1);
    if (exponentX != 0) DrawExponentMark(kernel, rightEnd - 13, axisRow + 10, exponentX);
    const int columns = horizontalLength / kHorizontalTickSpacing;
    const int horizontalRest = horizontalLength - kHorizontalTickSpacing * columns;
    TickAccumulator horizontalCarry(horizontalRest, columns);
    const double valueStepX = (worldX2 - worldX1) / columns;
    position = axisColumn - 1;
    for (int i = 1; i <= columns; ++i) {
      position = position + kHorizontalTickSpacing + horizontalCarry.NextTickCarry();
      if (position < 8 * x2 - 17) {
        line(position, axisRow, position, axisRow + 4);
        if (i % LabelDensityStep(horizontalDensity) == 0) {
          DrawScaleLabel(kernel, position - 14, axisRow + 10, exponentX, worldX1 + i * valueStepX);
        }
      }
    }
  }

  SetWindowTo(kernel, entry);
  s.screenCoordinates = savedScreenCoordinates;
  kernel.SetLinePattern(savedStyle);
  s.axesDrawn = true;
  s.axisMarginLeft = static_cast<std::int16_t>(leftInset);
  s.axisMarginRight = static_cast<std::int16_t>(rightInset);
  s.axisMarginTop = static_cast<std::int16_t>(topInset);
  s.axisMarginBottom = static_cast<std::int16_t>(bottomInset);
}

}  // namespace korval
