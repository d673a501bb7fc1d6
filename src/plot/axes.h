#pragma once

#include <optional>
#include <string>

namespace korval {

// What PlotKernel::DrawScaledAxes draws in the current window.
struct ScaledAxes {
  // Which ticks carry a scale label: every tick at density 9, every second at 8, ..., every
  // tenth at 0 (the tick's number a multiple of 10 - density). A negative density counts by
  // its size, one above 9 as 0.
  int horizontalLabelDensity = 0;
  int verticalLabelDensity = 0;
  // The room the axes leave free inside the current window: byte columns on the left and the
  // right, pixel rows at the top and the bottom.
  int leftInset = 0;
  int topInset = 0;
  int rightInset = 0;
  int bottomInset = 0;
  // The line style of the line y = 0 and of the line x = 0; none drawn without a style.
  std::optional<int> horizontalZeroLineStyle = std::nullopt;
  std::optional<int> verticalZeroLineStyle = std::nullopt;
  bool arrows = false;
  // A frame around the window left inside the insets.
  bool frame = false;
};

// The power of ten by which an axis's labels are scaled: 0 for 0; Trunc(Ln|v| / Ln 10) for
// |v| >= 1; -Trunc(|Ln|v|| / Ln 10 + 1) below 1 (so 0.5 gives -1, 350 gives 2).
int DecimalExponent(double v);

// The text of a scale label: v x 10^-e in fixed point, 2 decimals, right-justified in 5 places
// (longer texts are not cut here).
std::string LabelText(double v, int e);

}  // namespace korval
