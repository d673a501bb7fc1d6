#pragma once

#include "fit/fit_result.h"
#include "fit/gauss_jordan.h"

namespace korval {

// The 95% two-sided factor of Student's t for nu degrees of freedom (nu >= 1), from the
// asymptotic series in 1/nu:
//   1.95996 + 2.372259/nu + 2.822476/nu^2 + 2.555821/nu^3 + 1.58951/nu^4 + 0.729/nu^5
//   + 0.64/nu^6.
double StudentT95(int nu);

// a raised to the real power b, as e^(b ln a) (a >= 1 here).
double Power(double a, double b);

// The sums of the pass over the points: the residual sum, the sum and the sum of squares of
// the dependent values, and whether they were all equal.
struct PointSums {
  double residualSumOfSquares = 0;
  double sumY = 0;
  double sumYSquared = 0;
  bool allDependentValuesEqual = true;
};

// Sets residualSumOfSquares, correlation, pointStdDev, coefficientStdDevs and
// confidenceHalfWidths of `result` (for its parameterCount) from the sums of `count` points
// and the inverse of the weighted normal matrix. All unweighted and in the space of the
// dependent values:
//   correlation = sqrt(1 - RSS / (Syy - Sy*Sy/N)), NaN when it has no value;
//   nu = N - n (1 when N = n); pointStdDev = sqrt(RSS / nu);
//   coefficientStdDevs[j] = sqrt(inverse(j, j)) * pointStdDev, times StudentT95(nu) for the
//   half-widths.
void ComputeFitStatistics(const PointSums& sums, const ParameterMatrix& inverseMatrix, int count,
                          FitResult& result);

// False when the correlation coefficient has no value: all dependent values equal,
// Syy - Sy*Sy/N not positive, or a residual sum larger than it.
bool HasCorrelation(const FitResult& result);

}  // namespace korval
