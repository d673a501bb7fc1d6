#pragma once

#include <array>

#include "fit/fit_result.h"
#include "fit/householder_qr.h"
#include "fit/scaled_model.h"

namespace korval {

// The 95% two-sided factor of Student's t for nu degrees of freedom (nu >= 1), from the
// asymptotic series in 1/nu:
//   1.95996 + 2.372259/nu + 2.822476/nu^2 + 2.555821/nu^3 + 1.58951/nu^4 + 0.729/nu^5
//   + 0.64/nu^6.
double StudentT95(int nu);

// a raised to the real power b, as e^(b ln a) (a >= 1 here).
double Power(double a, double b);

// For each printed coefficient k of a linear fit the norm of row k of T R^-1 (T from
// BuildPrintedMap, R from the factorization of the weighted design matrix): since the
// covariance of the printed coefficients is T R^-1 R^-T T^T over max w, it is the standard
// deviation of coefficient k per standard deviation of the points, times sqrt(max w); and the
// factor by which an error in the weighted data moves that coefficient.
using Sensitivities = std::array<long double, kMaxParameters>;
void SensitivitiesOf(const PrintedMap& map, const SquareMatrix& inverse, int n,
                     Sensitivities& sensitivities);

// Sets residualSumOfSquares, correlation, pointStdDev, coefficientStdDevs and
// confidenceHalfWidths of `result` (for its parameterCount) from the residual sum of `count`
// points and the sensitivities of the coefficients, `largestWeight` the largest weight. All
// unweighted and in the space of the dependent values:
//   correlation = sqrt(1 - RSS / sum (Y'_i - mean Y')^2), NaN when it has no value;
//   nu = N - n (1 when N = n); pointStdDev = sqrt(RSS / nu);
//   coefficientStdDevs[k] = sensitivity_k * pointStdDev / sqrt(largestWeight), times
//   StudentT95(nu) for the half-widths.
// The residual sum is summed in double from residuals computed in long double (see FitLinear).
// The spread is summed about the first value, so that Y' with a large mean and a small spread
// keep their correlation.
void ComputeFitStatistics(double residualSumOfSquares, const Sensitivities& sensitivities,
                          double largestWeight, int count, FitResult& result);

// False when the correlation coefficient has no value: all dependent values equal, or a
// residual sum larger than their spread about their mean (possible in a weighted fit).
bool HasCorrelation(const FitResult& result);

}  // namespace korval
