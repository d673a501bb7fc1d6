// Scaled axes with tick marks, scale labels, power-of-ten marks and zero lines.
#include "plot/axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "plot/plot_kernel.h"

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

// A tick is labelled when its number is a multiple of this.
int LabelStep(int density) {
  density = std::abs(density);
  return 10 - (density > 9 ? 0 : density);
}

constexpr int kGlyphAdvance = 6;
constexpr int kGlyphWidth = 4;
constexpr int kGlyphHeight = 6;

// The first 5 characters of LabelText(v, e) in the 4 x 6 font, the first at (column, row - 3),
// 6 pixels apart: the glyphs cover rows row - 4 to row + 1. Returns the text drawn.
std::string DrawScaleLabel(PlotKernel& kernel, int column, int row, int e, double v) {
  const std::string text = LabelText(v, e).substr(0, kLabelLength);
  int x = column;
  for (const char ch : text) kernel.DrawFontChar(x, row - 3, 1, static_cast<char32_t>(ch));
  return text;
}

// "10" with its first character at (column + 1, row - 3), and e right-justified in 3 places
// three rows higher, from column + 6. Returns e's text.
std::string DrawExponentMark(PlotKernel& kernel, int column, int row, int e) {
  int x = column + 1;
  kernel.DrawFontChar(x, row - 3, 1, '1');
  kernel.DrawFontChar(x, row - 3, 1, '0');
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "%3d", e);
  x -= 7;
  for (const char* ch = exponent; *ch != '\0'; ++ch) {
    kernel.DrawFontChar(x, row - 6, 1, static_cast<char32_t>(*ch));
  }
  return std::to_string(e);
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

void PlotKernel::DrawScaledAxes(const ScaledAxes& axes) {
  DrawAxesInReducedWindow(axes);
  // UseWindow, putting the window back, clears the axes state: it is set afterwards.
  PlotState& s = state_;
  s.axesDrawn = true;
  s.axisMarginLeft = static_cast<std::int16_t>(axes.leftInset);
  s.axisMarginRight = static_cast<std::int16_t>(axes.rightInset);
  s.axisMarginTop = static_cast<std::int16_t>(axes.topInset);
  s.axisMarginBottom = static_cast<std::int16_t>(axes.bottomInset);
}

void PlotKernel::DrawAxesInReducedWindow(const ScaledAxes& axes) {
  PlotState& s = state_;
  if (s.currentWindow == 0) return;  // before the first InitGraphic no window is selected
  // Every line below is in screen pixels, unclipped, without its end pixel.
  const LineStyleScope solid(*this, kSolidLine);
  const SwitchScope screenCoordinates(s.screenCoordinates, true);

  const WindowRectScope entry(*this);
  const WindowRecord& stored = s.Window(s.currentWindow);
  SetWindowRect(s.currentWindow, stored.x1 + axes.leftInset, stored.y1 + axes.topInset,
                stored.x2 - axes.rightInset, stored.y2 - axes.bottomInset);
  UseWindow(s.currentWindow);

  if (axes.frame) {
    const SwitchScope noHeader(s.headersOn, false);
    const LineRoleScope noted(*this, LineRole::kFrame);
    DrawWindowFrame();
  }
  DrawZeroLines(axes);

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

  const auto line = [&](LineRole role, int ax, int ay, int bx, int by) {
    const LineRoleScope noted(*this, role);
    DrawWorldLine(ax, ay, bx, by);
  };
  // A scale label, noted without its leading blanks; `anchor` keeps it beside its tick.
  const auto label = [&](int column, int row, int e, double v, TextAnchor anchor) {
    const std::string text = DrawScaleLabel(*this, column, row, e, v);
    const std::size_t blanks = std::min(text.find_first_not_of(' '), text.size());
    const int shown = static_cast<int>(text.size() - blanks);
    if (shown == 0) return;
    NoteText(text.substr(blanks), {}, column + kGlyphAdvance * static_cast<int>(blanks), row - 4,
             kGlyphAdvance * (shown - 1) + kGlyphWidth, kGlyphHeight, TextRole::kScaleLabel,
             anchor);
  };
  // An exponent mark, noted as "10" with the exponent raised after it: from column + 1 to the
  // end of the exponent's last glyph (column + 21), from its top (row - 7) to row + 1.
  const auto exponentMark = [&](int column, int row, int e, TextAnchor anchor) {
    NoteText("10", DrawExponentMark(*this, column, row, e), column + 1, row - 7, 21, 9,
             TextRole::kExponentMark, anchor);
  };

  line(LineRole::kAxis, axisColumn, axisRow, axisColumn, top);
  if (axes.arrows) {
    line(LineRole::kArrow, axisColumn, top, axisColumn - 4, top + 4);
    line(LineRole::kArrow, axisColumn, top, axisColumn + 4, top + 4);
    PlotPixel(axisColumn, top - 1);
  }
  line(LineRole::kAxis, axisColumn, axisRow, rightEnd + 1, axisRow);
  if (axes.arrows) {
    line(LineRole::kArrow, rightEnd, axisRow, rightEnd - 4, axisRow - 4);
    line(LineRole::kArrow, rightEnd, axisRow, rightEnd - 4, axisRow + 4);
  }

  // Too small a window keeps its axes without ticks or labels.
  if (std::abs(axisRow - top) < 35 || std::abs(rightEnd - axisColumn) < 150) return;
  line(LineRole::kTick, axisColumn, axisRow, axisColumn - 4, axisRow);
  line(LineRole::kTick, axisColumn, axisRow, axisColumn, axisRow + 4);

  // Vertical scale: N intervals of 7 pixels and the pixels left over.
  const int intervals = verticalLength / kVerticalTickSpacing;
  const int verticalRest = verticalLength - kVerticalTickSpacing * intervals;
  const int exponentY =
      DecimalExponent(std::fabs(worldY1) >= std::fabs(worldY2) ? worldY1 : worldY2);
  label(8 * x1, axisRow + 1, exponentY, worldY1, TextAnchor::kEnd);
  if (exponentY != 0) exponentMark(8 * x1 + 1, top + 2, exponentY, TextAnchor::kStart);
  TickAccumulator verticalCarry(verticalRest, intervals);
  const double valueStepY = (worldY2 - worldY1) / intervals;
  int position = axisRow;
  for (int i = 1; i <= intervals; ++i) {
    position = position - kVerticalTickSpacing - verticalCarry.NextTickCarry();
    if (position > y1 + 13) {
      line(LineRole::kTick, axisColumn, position, axisColumn - 4, position);
      if (i % LabelStep(axes.verticalLabelDensity) == 0) {
        label(8 * x1, position + 1, exponentY, worldY1 + i * valueStepY, TextAnchor::kEnd);
      }
    }
  }

  // Horizontal scale: M intervals of 30 pixels.
  const int exponentX =
      DecimalExponent(std::fabs(worldX1) >= std::fabs(worldX2) ? worldX1 : worldX2);
  label(axisColumn - 14, axisRow + 10, exponentX, worldX1, TextAnchor::kCentre);
  if (exponentX != 0) exponentMark(rightEnd - 13, axisRow + 10, exponentX, TextAnchor::kEnd);
  const int columns = horizontalLength / kHorizontalTickSpacing;
  const int horizontalRest = horizontalLength - kHorizontalTickSpacing * columns;
  TickAccumulator horizontalCarry(horizontalRest, columns);
  const double valueStepX = (worldX2 - worldX1) / columns;
  position = axisColumn - 1;
  for (int i = 1; i <= columns; ++i) {
    position = position + kHorizontalTickSpacing + horizontalCarry.NextTickCarry();
    if (position < 8 * x2 - 17) {
      line(LineRole::kTick, position, axisRow, position, axisRow + 4);
      if (i % LabelStep(axes.horizontalLabelDensity) == 0) {
        label(position - 14, axisRow + 10, exponentX, worldX1 + i * valueStepX,
              TextAnchor::kCentre);
      }
    }
  }
}

void PlotKernel::DrawZeroLines(const ScaledAxes& axes) {
  if (!axes.horizontalZeroLineStyle && !axes.verticalZeroLineStyle) return;
  PlotState& s = state_;
  // In world coordinates, clipped to the plotting area inside the axes.
  const SwitchScope clipping(s.clippingOn, true);
  const SwitchScope worldCoordinates(s.screenCoordinates, false);
  const LineRoleScope noted(*this, LineRole::kZeroLine);
  const WindowRectScope reduced(*this);
  SetWindowRect(s.currentWindow, s.windowX1 + 4, s.windowY1 + 6, s.windowX2 - 2, s.windowY2 - 14);
  UseWindow(s.currentWindow);
  if (axes.horizontalZeroLineStyle) {
    // The kernel's map puts Y1 at the top; with the axis pointing up, 0 lies at Y1 + Y2.
    SetLinePattern(*axes.horizontalZeroLineStyle);
    DrawWorldLine(s.worldX1, s.worldY1 + s.worldY2, s.worldX2, s.worldY1 + s.worldY2);
    SetLinePattern(kSolidLine);
  }
  if (axes.verticalZeroLineStyle) {
    SetLinePattern(*axes.verticalZeroLineStyle);
    DrawWorldLine(0, s.worldY1, 0, s.worldY2);
    SetLinePattern(kSolidLine);
  }
}

}  // namespace korval
