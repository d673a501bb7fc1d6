#include "fit/exponential_fit.h"

#include <cmath>

#include "fit/scaled_model.h"

namespace korval {
namespace {

constexpr double kRelativeTolerance = 0.000001;
constexpr double kSlopeAfterZeroDerivative = 1.0;

// The slope in u of the unweighted straight line through (u_i, ln y_i); the slope in X is it
// over the scale. Centred, the sums do not cancel however large X is.
double StartingSlope(const DataSet::Values& u, const DataSet::Values& y, int count) {
  double su = 0;
  double suu = 0;
  double sl = 0;
  double sul = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const double ui = u[i];
    const double l = std::log(y[i]);
    su += ui;
    suu += ui * ui;
    sl += l;
    sul += ui * l;
  }
  return (sul - su * sl / count) / (suu - su * su / count);
}

// The sums of one iteration in the scaled variable, with g_i = e^(B s u_i) / y_i: the sums in X
// are these times powers of e^(B c) and combinations of them with c.
// Points of weight 0 take no part (so that an overflowing g of such a point is no 0 * inf).
struct IterationSums {
  double s1 = 0;  // sum w g
  double s2 = 0;  // sum w g^2
  double t3 = 0;  // sum w u g
  double t4 = 0;  // sum w u g^2
  double t5 = 0;  // sum w u^2 g
  double t6 = 0;  // sum w u^2 g^2
};

IterationSums SumsAt(double b, double scale, const DataSet::Values& u, const DataSet::Values& y,
                     const DataSet::Values& weight, int count) {
  const double slope = b * scale;
  IterationSums s;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const double w = weight[i];
    if (w == 0) continue;
    const double ui = u[i];
    const double g = std::exp(slope * ui) / y[i];
    s.s1 += w * g;
    s.s2 += w * g * g;
    s.t3 += w * ui * g;
    s.t4 += w * ui * g * g;
    s.t5 += w * ui * ui * g;
    s.t6 += w * ui * ui * g * g;
  }
  return s;
}

}  // namespace

IterationEnd FitExponential(const DataSet::Values& x, const DataSet::Values& weight, int count,
                            FitResult& result, IterationProgress progress) {
  const DataSet::Values& y = result.dependentValues;
  result.parameterCount = 2;
  DataSet::Values u;
  const Centring centring = ScaleVariable(Variable::kX, x, weight, count, u);
  const double c = centring.centre;
  const double s = centring.scale;
  double b = StartingSlope(u, y, count) / s;

  int iteration = 0;
  bool stop = false;
  bool withinTolerance = false;
  bool overflow = !std::isfinite(b);
  IterationSums sums;
  while (!overflow && !stop && !withinTolerance && iteration < kMostExponentialIterations) {
    ++iteration;
    progress(iteration);
    sums = SumsAt(b, s, u, y, weight, count);
    // With X = c + s u, D = S1 S4 - S3 S2 of the sums in X (whose root is the best B once
    // A = S1/S2) is s e^(3Bc) D' and its derivative E = S6 S1 - S5 S2 - S3 S4 is
    // s e^(3Bc) (3c D' + s E'), so the Newton step D/E is D' / (3c D' + s E').
    const double d = sums.s1 * sums.t4 - sums.t3 * sums.s2;
    const double e =
        3 * c * d + s * (2 * sums.s1 * sums.t6 - sums.t5 * sums.s2 - sums.t3 * sums.t4);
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

  // A = S1/S2 from the sums of the last iteration, as the amplitude at the centre: A' of
  // A' e^(B (X - c)), so that the curve is that of the final B through the middle of the points
  // (at X = 0 it would carry the last step of B times c into A). The printed A is A' e^(-Bc).
  const long double amplitude = static_cast<long double>(sums.s1) / sums.s2;
  result.coefficients[0] =
      static_cast<double>(amplitude * std::exp(-b * static_cast<long double>(c)));
  result.coefficients[1] = b;
  ScaledModel& scaled = result.scaled;
  scaled.centres[0] = c;
  scaled.scales[0] = s;
  scaled.coefficients[0] = static_cast<double>(amplitude);
  scaled.coefficients[1] = b * s;
  result.residualSumOfSquares = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const double calculated = scaled.coefficients[0] * std::exp(scaled.coefficients[1] * u[i]);
    const double difference = calculated - y[i];
    result.calculatedValues[i] = calculated;
    result.differences[i] = difference;
    result.residualSumOfSquares += difference * difference;
  }
  return result.iterationEnd;
}

}  // namespace korval
