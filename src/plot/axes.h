#pragma once

#include <string>

#include "plot/plot_kernel.h"

namespace korval {

// The power of ten by which an axis's labels are scaled: 0 for 0; Trunc(Ln|v| / Ln 10) for
// |v| >= 1; -Trunc(|Ln|v|| / Ln 10 + 1) below 1 (so 0.5 gives -1, 350 gives 2).
int DecimalExponent(double v);

// The text of a scale label: v x 10^-e in fixed point, 2 decimals, right-justified in 5 places
// (longer texts are not cut here).
std::string LabelText(double v, int e);

// The first 5 characters of LabelText(v, e) in the 4 x 6 font, the first at (column, row - 3),
// 6 pixels apart: the glyphs cover rows row - 4 to row + 1.
void DrawScaleLabel(PlotKernel& kernel, int column, int row, int e, double v);

// "10" with its first character at (column + 1, row - 3), and e right-justified in 3 places
// three rows higher, from column + 6.
void DrawExponentMark(PlotKernel& kernel, int column, int row, int e);

// Scaled axes in the current window of `kernel`, reduced by the insets (byte columns left and
// right, pixel rows top and bottom): the vertical axis on the left and the horizontal axis at
// the bottom, ticks every 7 (vertical) and 30 (horizontal) pixels, a label at every tick whose
// number is a multiple of 10 - density (densities taken by absolute value, above 9 as 0), the
// power-of-ten marks, zero lines in the given line styles (negative: none) and optional
// arrowheads. Exactly one negative density also frames the reduced window. On return the
// window has its rectangle of entry again, the line style and screen-coordinate switch are as
// on entry, and the axes state (axesDrawn, the four margins = the insets) is set for the next
// polyline.
void DrawScaledAxes(PlotKernel& kernel, int horizontalDensity, int verticalDensity, int leftInset,
                    int topInset, int rightInset, int bottomInset, int horizontalZeroStyle,
                    int verticalZeroStyle, bool arrows);

}  // namespace korval
