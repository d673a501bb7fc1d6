#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "fit/forms.h"
#include "platform/graphics_adapter.h"
#include "plot/plot_kernel.h"

namespace korval {

inline constexpr int kMaxGraphedPoints = 100;
inline constexpr int kCurveSamples = 80;

// Room for a point set of a graph, filled from index 0.
using GraphPoints = std::array<PolygonPoint, kMaxGraphedPoints>;

// The horizontal variable of a graph: 'A' the form's transformed one (1/X or Ln(X), see
// HorizontalTransform), 'B' X itself.
inline constexpr char kTransformedVariable = 'A';
inline constexpr char kPlainVariable = 'B';

// Whether the graph of the form can be plotted against a transformed variable.
bool HasTransformedVariable(const Form& form);

// The largest (smallest) of the first n values; values[0] for n <= 1. Only a strictly greater
// (smaller) element replaces the running value.
double ArrayMax(const DataSet::Values& values, int n);
double ArrayMin(const DataSet::Values& values, int n);

// The plotted horizontal coordinate of x: the form's transformed variable with choice 'A', x
// itself with choice 'B' (or for a form without a transformed variable).
double HorizontalValue(double x, const Form& form, char choice);

// The fitted model at 80 values of X spread over the data's range (exactly the range for a form
// with curveOverDataRange, 7% wider for the others, starting 3.5% below the smallest X), in the
// space of the fit. Its usable points (the model and the horizontal coordinate finite) are kept
// in order.
struct FitCurve {
  GraphPoints points{};
  int count = 0;
};

// The point sets of one graph: the data points, the curve, and the two corners of the world
// (the data rectangle with its margins).
struct FitGraph {
  GraphPoints dataPoints{};
  int pointCount = 0;
  FitCurve curve;
  std::array<PolygonPoint, 2> corners{};
};

// The point sets of the graph of a fit of `count` points, with the horizontal variable
// `choice`, or the line that says why the plotting kit could not draw it (in the program's
// style, for the user): more than 100 points, fewer than three, all of one X, values too large
// to plot, a rectangle of no height, fewer than three usable curve points.
struct FitGraphOutcome {
  std::optional<FitGraph> graph;
  std::string refusal;
};
FitGraphOutcome BuildFitGraph(const DataSet::Values& x, const FitResult& result, int count,
                              char choice);

// The refusals that need no more than the points (fewer than three, all of one X); empty when
// there is none.
std::string RefuseGraphData(const DataSet::Values& x, int count);

// Registers the five drivers the program carries (CGA, EGA/VGA, Hercules, AT&T 400-line,
// 3270 PC, in this order), so that the device opens them without driver files.
void RegisterGraphDrivers(GraphicsDevice& device);

// Draws a whole graph on the graphics screen, in the kit's order: opens it for `adapter`,
// background colour 1 unless `keepBackground`, window 1 over the whole screen with `title` in
// its header bar, world 1 from the corners, the axes, the data points as circles, the axes once
// more and the dotted curve, clipped to the plotting area. The screen stays open.
void DrawFitGraph(PlotKernel& kernel, const FitGraph& graph, std::string_view title,
                  GraphicsAdapter adapter, bool keepBackground);

}  // namespace korval
