/*
 * Turns a finished fit into a plot. BuildFitGraph checks that the data can be graphed, places each
 * point at its horizontal value (X, or the form's transformed variable) against the fit's
 * dependent value, samples the model into a curve, and frames both in one world rectangle with
 * margins. It returns either that graph or a refusal message that begins with kCannotDraw, never
 * both. DrawFitGraph then draws an accepted graph in window 1 of a PlotKernel: the points as
 * circles, the curve as a dotted line.
 */
#include "graph/fit_graph.h"

#include <cmath>

#include "fit/forms.h"
#include "fit/scaled_model.h"

namespace korval {
namespace {

constexpr double kSampleSpan = 1.07;        // the curve's X range over the data's
constexpr double kSampleLeadIn = 0.035;     // where it starts, below the smallest X
constexpr double kHorizontalMargin = 0.05;  // of the data rectangle, each side
constexpr double kBottomMargin = 0.08;
constexpr double kTopMargin = 0.05;
constexpr int kBackgroundColor = 1;

constexpr std::string_view kCannotDraw = "THE GRAPH CANNOT BE DRAWN: ";

std::string Refusal(std::string_view why) {
  return std::string(kCannotDraw) + std::string(why);
}

// The 80 samples of the model over the X range of the data.
FitCurve SampleCurve(const DataSet::Values& x, const FitResult& result, int count, char choice) {
  const Form& form = *result.form;
  const double xMax = ArrayMax(x, count);
  const double xMin = ArrayMin(x, count);
  double span = xMax - xMin;
  double start = xMin;
  // Over X from 0 to 10 the curve runs from -0.35 with a span of 10.7, so it reaches equally far
  // past both ends of the data.
  if (!form.curveOverDataRange) {
    span = (xMax - xMin) * kSampleSpan;
    start = xMin - (xMax - xMin) * kSampleLeadIn;
  }
  // The samples start at `start` and advance by span / kCurveSamples, so the last one lies one
  // step short of start + span.
  const double step = span / kCurveSamples;
  FitCurve curve;
  double s = start;
  for (int k = 1; k <= kCurveSamples; ++k) {
    const double h = HorizontalValue(s, form, choice);
    const double y = ModelValue(result, s);
    // A sample where the model or the horizontal variable has no value is left out.
    if (std::isfinite(h) && std::isfinite(y)) {
      curve.points[static_cast<std::size_t>(curve.count++)] = {h, y};
    }
    s += step;
  }
  return curve;
}

}  // namespace

bool HasTransformedVariable(const Form& form) {
  return form.horizontal != nullptr;
}

// Reads values[0] before any comparison, so n must be at least 1. For n = 1 it returns that value.
double ArrayMax(const DataSet::Values& values, int n) {
  double largest = values[0];
  for (std::size_t i = 1; i < static_cast<std::size_t>(n); ++i) {
    if (values[i] > largest) largest = values[i];
  }
  return largest;
}

double ArrayMin(const DataSet::Values& values, int n) {
  double smallest = values[0];
  for (std::size_t i = 1; i < static_cast<std::size_t>(n); ++i) {
    if (values[i] < smallest) smallest = values[i];
  }
  return smallest;
}

// Returns x unchanged unless the transformed variable is chosen and the form has one.
double HorizontalValue(double x, const Form& form, char choice) {
  if (choice != kTransformedVariable || !HasTransformedVariable(form)) return x;
  return form.horizontal->apply(x);
}

// An empty string means the data can be graphed.
std::string RefuseGraphData(const DataSet::Values& x, int count) {
  if (count < 3) return Refusal("IT NEEDS AT LEAST THREE POINTS.");
  if (ArrayMax(x, count) == ArrayMin(x, count)) return Refusal("ALL POINTS HAVE THE SAME X.");
  return {};
}

FitGraphOutcome BuildFitGraph(const DataSet::Values& x, const FitResult& result, int count,
                              char choice) {
  // Checked first, so every later loop over `count` stays within the point arrays.
  if (count > kMaxGraphedPoints) {
    return {std::nullopt, Refusal("AT MOST 100 POINTS CAN BE GRAPHED.")};
  }
  if (std::string refusal = RefuseGraphData(x, count); !refusal.empty()) {
    return {std::nullopt, std::move(refusal)};
  }
  FitGraph graph;
  graph.pointCount = count;
  DataSet::Values h{};
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    h[i] = HorizontalValue(x[i], *result.form, choice);
    graph.dataPoints[i] = {h[i], result.dependentValues[i]};
  }
  graph.curve = SampleCurve(x, result, count, choice);
  // Fewer than three finite samples cannot show the model's shape.
  if (graph.curve.count < 3) {
    return {std::nullopt, Refusal("THE FITTED CURVE HAS NO VALUES OVER THIS RANGE OF X.")};
  }

  const double hMax = ArrayMax(h, count);
  const double hMin = ArrayMin(h, count);
  double yMin = ArrayMin(result.dependentValues, count);
  double yMax = ArrayMax(result.dependentValues, count);
  // The vertical range covers the curve as well as the data, so neither is drawn outside the
  // frame.
  for (std::size_t k = 0; k < static_cast<std::size_t>(graph.curve.count); ++k) {
    const double y = graph.curve.points[k].y;
    if (y < yMin) yMin = y;
    if (y > yMax) yMax = y;
  }
  // The margins are fractions of each range. For h from 0 to 10 the frame runs from -0.5 to 10.5;
  // for y from 0 to 100 it runs from -8 to 105.
  graph.corners[0] = {hMin - kHorizontalMargin * (hMax - hMin),
                      yMin - kBottomMargin * (yMax - yMin)};
  graph.corners[1] = {hMax + kHorizontalMargin * (hMax - hMin), yMax + kTopMargin * (yMax - yMin)};
  const PolygonPoint& low = graph.corners[0];
  const PolygonPoint& high = graph.corners[1];
  // An infinite value, or a range that overflows when its margins are added, makes the frame
  // unusable.
  if (!std::isfinite(low.x) || !std::isfinite(low.y) || !std::isfinite(high.x) ||
      !std::isfinite(high.y)) {
    return {std::nullopt, Refusal("ITS VALUES ARE TOO LARGE TO PLOT.")};
  }
  // Distinct X values can still give one horizontal value once they are transformed.
  if (low.x == high.x) return {std::nullopt, Refusal("ALL POINTS HAVE THE SAME X.")};
  // This only happens when every point and every sample has exactly the same Y.
  if (low.y == high.y) {
    return {std::nullopt, Refusal("THE POINTS AND THE CURVE ALL HAVE THE SAME Y.")};
  }
  return {std::move(graph), {}};
}

void RegisterGraphDrivers(GraphicsDevice& device) {
  for (const BuiltInDriver driver :
       {BuiltInDriver::kCga, BuiltInDriver::kEgaVga, BuiltInDriver::kHercules,
        BuiltInDriver::kAtt400, BuiltInDriver::kPc3270}) {
    device.DeviceRegisterDriver(driver);
  }
}

void DrawFitGraph(PlotKernel& kernel, const FitGraph& graph, std::string_view title,
                  GraphicsAdapter adapter, bool keepBackground) {
  kernel.InitGraphic(adapter.driver, adapter.mode);
  if (!keepBackground) kernel.SetBackgroundColor(kBackgroundColor);
  // Window 1 spans the full screen. The world is fitted to the graph's corners before the window
  // is made current for drawing.
  kernel.SetWindowRectUntitled(1, 0, 0, kernel.LastByteColumn(), kernel.MaxPixelY());
  kernel.SetWindowTitle(1, title);
  kernel.EnableWindowHeaders();
  kernel.FitWorldToData(1, graph.corners);
  kernel.UseWindow(1);
  kernel.DrawWindowFrame();
  // Every horizontal tick labelled, every second vertical one; zero lines solid.
  kernel.DrawScaledAxes({.horizontalLabelDensity = 9,
                         .verticalLabelDensity = 8,
                         .leftInset = 1,
                         .bottomInset = 3,
                         .horizontalZeroLineStyle = kSolidLine,
                         .verticalZeroLineStyle = kSolidLine,
                         .arrows = true});
  // Only the first pointCount entries are valid. They are drawn as unconnected circle markers.
  kernel.DrawPolygon(std::span(graph.dataPoints).first(static_cast<std::size_t>(graph.pointCount)),
                     {.marker = Marker::kCircle, .markerSize = 1, .linesBetweenPoints = false});
  // Dotted; the axes again restore the state the data points used up, for the curve.
  kernel.SetLinePattern(kDottedLine);
  kernel.DrawScaledAxes({.leftInset = 1,
                         .bottomInset = 3,
                         .horizontalZeroLineStyle = kSolidLine,
                         .verticalZeroLineStyle = kSolidLine});
  // Only the first curve.count samples were filled, because samples without a value were skipped.
  // They are drawn as dotted lines without markers, clipped to the window.
  kernel.DrawPolygon(
      std::span(graph.curve.points).first(static_cast<std::size_t>(graph.curve.count)),
      {.marker = Marker::kNone, .markerSize = 1, .clipToWindow = true});
}

}  // namespace korval
