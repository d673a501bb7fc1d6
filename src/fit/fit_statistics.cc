#include "fit/fit_statistics.h"

#include <cmath>
#include <limits>

namespace korval {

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

void ComputeFitStatistics(const PointSums& sums, const ParameterMatrix& inverseMatrix, int count,
                          FitResult& result) {
  const int n = result.parameterCount;
  const double rss = sums.residualSumOfSquares;
  result.residualSumOfSquares = rss;

  const double sumYSquared = sums.sumY * sums.sumY;
  const double spread = sums.sumYSquared - sumYSquared / count;
  if (!std::isfinite(sums.sumYSquared) || !std::isfinite(sumYSquared)) {
    // The sums overflowed: a number too large, not a correlation without a value.
    result.correlation = std::numeric_limits<double>::infinity();
  } else if (sums.allDependentValuesEqual || !(spread > 0) || rss > spread) {
    result.correlation = std::numeric_limits<double>::quiet_NaN();
  } else {
    result.correlation = std::sqrt(1 - rss / spread);
  }

  const int nu = count > n ? count - n : 1;
  result.pointStdDev = std::sqrt(rss / nu);
  const double t = StudentT95(nu);
  for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
    result.coefficientStdDevs[j] = std::sqrt(inverseMatrix[j][j]) * result.pointStdDev;
    result.confidenceHalfWidths[j] = result.coefficientStdDevs[j] * t;
  }
}

bool HasCorrelation(const FitResult& result) {
  return !std::isnan(result.correlation);
}

}  // namespace korval
