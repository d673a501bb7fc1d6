#include "fit/exponential_fit.h"

#include <cmath>

namespace korval {
namespace {

constexpr double kRelativeTolerance = 0.000001;
constexpr double kSlopeAfterZeroDerivative = 1.0;

// The slope of the unweighted straight line through (x_i, ln y_i).
double StartingSlope(const DataSet::Values& x, const DataSet::Values& y, int count) {
  double sx = 0;
  double sxx = 0;
  double sl = 0;
  double sxl = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const double xi = x[i];
    const double l = std::log(y[i]);
    sx += xi;
    sxx += xi * xi;
    sl += l;
    sxl += xi * l;
  }
  return (sxl - sx * sl / count) / (sxx - sx * sx / count);
}

// The six sums of one iteration, with f_i = e^(B x_i) / y_i.
struct IterationSums {
  double s1 = 0;  // sum w f
  double s2 = 0;  // sum w f^2
  double s3 = 0;  // sum w x f
  double s4 = 0;  // sum w x f^2
  double s5 = 0;  // sum w x^2 f
  double s6 = 0;  // 2 sum w x^2 f^2
};

IterationSums SumsAt(double b, const DataSet::Values& x, const DataSet::Values& y,
                     const DataSet::Values& weight, int count) {
  IterationSums s;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const double xi = x[i];
    const double w = weight[i];
    const double f = std::exp(b * xi) / y[i];
    s.s1 += w * f;
    s.s2 += w * f * f;
    s.s3 += w * xi * f;
    s.s4 += w * xi * f * f;
    s.s5 += w * xi * xi * f;
    s.s6 += w * xi * xi * f * f;
  }
  s.s6 *= 2;
  return s;
}

}  // namespace

IterationEnd FitExponential(const DataSet::Values& x, const DataSet::Values& weight, int count,
                            FitResult& result, IterationProgress progress) {
  const DataSet::Values& y = result.dependentValues;
  result.parameterCount = 2;
  double b = StartingSlope(x, y, count);

  int iteration = 0;
  bool stop = false;
  bool withinTolerance = false;
  bool overflow = !std::isfinite(b);
  IterationSums sums;
  while (!overflow && !stop && !withinTolerance && iteration < kMostExponentialIterations) {
    ++iteration;
    progress(iteration);
    sums = SumsAt(b, x, y, weight, count);
    // D(B) = 0 is the condition for the best B once A = S1/S2; E = dD/dB.
    const double d = sums.s1 * sums.s4 - sums.s3 * sums.s2;
    const double e = sums.s6 * sums.s1 - sums.s5 * sums.s2 - sums.s3 * sums.s4;
    if (!std::isfinite(d) || !std::isfinite(e)) {
      // Iterating on would only repeat the overflow thirty times.
      overflow = true;
    } else if (e == 0) {
      stop = true;
      b = kSlopeAfterZeroDerivative;
    } else {
      const double step = d / e;
      b -= step;
      withinTolerance = std::fabs(step) <= std::fabs(kRelativeTolerance * b);
    }
  }

  result.iterations = iteration;
  if (overflow) {
    result.iterationEnd = IterationEnd::kOverflow;
    return result.iterationEnd;
  }
  if (stop) {
    result.iterationEnd = IterationEnd::kZeroSlope;
  } else if (withinTolerance) {
    result.iterationEnd = IterationEnd::kConverged;
  } else {
    result.iterationEnd = IterationEnd::kNoConvergence;
  }

  const double a = sums.s1 / sums.s2;
  result.coefficients[0] = a;
  result.coefficients[1] = b;
  result.residualSumOfSquares = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const double calculated = std::exp(b * x[i]) * a;
    const double difference = calculated - y[i];
    result.calculatedValues[i] = calculated;
    result.differences[i] = difference;
    result.residualSumOfSquares += difference * difference;
  }
  return result.iterationEnd;
}

}  // namespace korval
