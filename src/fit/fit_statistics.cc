#include "fit/fit_statistics.h"

#include <cmath>
#include <limits>

#include "fit/pairs.h"

namespace korval {
namespace {

// The sum of the squares of the dependent values about their mean: about the first value (so
// that it is exactly 0 when they are all equal), corrected for the mean; two points at a time.
// Infinity when it is beyond a double.
double SpreadOfDependentValues(const FitResult::PointValues& values, int count) {
  if (count == 0) return 0;
  const auto points = static_cast<std::size_t>(count);
  const Pair first = BothOf(values[0]);
  Pair sum = {0, 0};
  Pair squares = {0, 0};
  std::size_t i = 0;
  for (; i + 1 < points; i += 2) {
    const Pair d = LoadPair(&values[i]) - first;
    sum += d;
    squares += d * d;
  }
  double total = sum[0] + sum[1];
  double totalSquares = squares[0] + squares[1];
  if (i < points) {
    const double d = values[i] - values[0];
    total += d;
    totalSquares += d * d;
  }
  const double spread = totalSquares - total * total / count;
  if (std::isfinite(spread)) return spread;
  // Beyond a double: again in long double, whose range holds it.
  long double longTotal = 0;
  long double longSquares = 0;
  for (std::size_t j = 0; j < points; ++j) {
    const long double d = static_cast<long double>(values[j]) - values[0];
    longTotal += d;
    longSquares += d * d;
  }
  return static_cast<double>(longSquares - longTotal * longTotal / count);
}

}  // namespace

double Power(double a, double b) {
  return std::exp(b * std::log(a));
}

double StudentT95(int nu) {
  const double v = nu;
  double t = 2.372259 / v;
  t += 1.95996;
  t += 2.822476 / (v * v);
  t += 2.555821 / (v * v * v);
  t += 1.58951 / Power(v, 4);
  t += 0.729 / Power(v, 5);
  t += 0.64 / Power(v, 6);
  return t;
}

void SensitivitiesOf(const PrintedMap& map, const SquareMatrix& inverse, int n,
                     Sensitivities& sensitivities) {
  const auto size = static_cast<std::size_t>(n);
  for (std::size_t k = 0; k < size; ++k) {
    // Row k of T R^-1; both are upper triangular.
    long double sum = 0;
    for (std::size_t j = k; j < size; ++j) {
      long double element = 0;
      for (std::size_t p = k; p <= j; ++p) element += map[k][p] * inverse[p][j];
      sum += element * element;
    }
    sensitivities[k] = std::sqrt(sum);
  }
}

void ComputeFitStatistics(double residualSumOfSquares, const Sensitivities& sensitivities,
                          double largestWeight, int count, FitResult& result) {
  const int n = result.parameterCount;
  result.residualSumOfSquares = residualSumOfSquares;

  const double spread = SpreadOfDependentValues(result.dependentValues, count);
  if (!(spread > 0) || residualSumOfSquares > spread) {
    result.correlation = std::numeric_limits<double>::quiet_NaN();
  } else {
    result.correlation = std::sqrt(1 - residualSumOfSquares / spread);
  }

  const int nu = count > n ? count - n : 1;
  result.pointStdDev = std::sqrt(residualSumOfSquares / nu);
  const double t = StudentT95(nu);
  // The sensitivities are those of the weights over the largest.
  const long double perSensitivity = result.pointStdDev / std::sqrt(largestWeight);
  for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
    result.coefficientStdDevs[j] = static_cast<double>(sensitivities[j] * perSensitivity);
    result.confidenceHalfWidths[j] = result.coefficientStdDevs[j] * t;
  }
}

bool HasCorrelation(const FitResult& result) {
  return !std::isnan(result.correlation);
}

}  // namespace korval
