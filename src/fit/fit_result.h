#pragma once

#include <array>

#include "dataset/data_set.h"

namespace korval {

inline constexpr int kMaxParameters = 6;

struct Form;

// How the iteration of an exponential fit ended.
enum class IterationEnd : char {
  kConverged,      // the change of B fell within the tolerance
  kZeroSlope,      // the derivative was exactly 0; B was set to 1.0
  kNoConvergence,  // 30 iterations without meeting the tolerance
  kOverflow,       // the sums of an iteration overflowed; the iteration stopped there
};

// How a fit ended. Only kFitted leaves a result that may be reported.
enum class FitStatus {
  // The result holds the fit. For an exponential fit result.iterationEnd tells whether B was
  // set to 1.0 after a derivative of 0 or the iteration did not converge. A linear fit's
  // coefficients may still carry fewer correct digits than the report prints (see
  // DigitsInDoubt).
  kFitted,
  // The weighted design matrix has dependent columns, so that the coefficients have no unique
  // values. Gauss-Jordan elimination of the normal equations finds such a matrix singular in
  // one of two places, which the messages tell apart: two or more dependent columns (found
  // while scanning for a pivot), or one (found by the final check of the pivot counts).
  kSingularWhileScanning,
  kSingularByPivotCounts,
  // A number too large for a double arose: in the sums of the exponential iteration, or among
  // the coefficients, the statistics or the values of the points.
  kNumberTooLarge,
  // An operation without a defined value (0/0, infinity less infinity, ...) arose from finite
  // numbers: a result that is not a number, and no number too large.
  kInvalidOperation,
};

// A fit as it was computed, in shifted and scaled variables: each variable t of the form (X,
// 1/X, Ln X or 1/X^2, see forms.h) becomes u = (t - centre) / scale, with the centre the
// weighted mean of t and the scale a power of 2 that keeps |u| <= 1 at every point. A linear
// fit's coefficients multiply 1 and the powers of u (one variable) or 1, u1 and u2 (two); the
// exponential fit's are A' and B' of A' e^(B'u). The coefficients the report prints are mapped
// back from these; the calculated values and the graph's curve are evaluated from these.
struct ScaledModel {
  std::array<double, 2> centres{};
  std::array<double, 2> scales{1, 1};
  std::array<double, kMaxParameters> coefficients{};
  // Linear fits: R^-1 / sqrt(max w), R of the weighted design matrix in u (upper triangular):
  // the covariance of the coefficients in u, (X^T W X)^-1 in them, is this times its transpose.
  std::array<std::array<double, kMaxParameters>, kMaxParameters> covarianceFactor{};
};

// Everything one fit produces, read by the report and the graph. Per-point arrays hold the
// points in elements 0..count - 1, as the data set does, coefficient arrays A, B, ... in
// elements 0..parameterCount - 1.
struct FitResult {
  using PointValues = DataSet::Values;
  using Coefficients = std::array<double, kMaxParameters>;

  PointValues dependentValues{};   // Y, Ln Y or 1/Y by the form
  PointValues calculatedValues{};  // model value at each point, same space
  PointValues differences{};       // calculated minus dependent value
  Coefficients coefficients{};     // A, B, C, D, E, F
  Coefficients coefficientStdDevs{};
  Coefficients confidenceHalfWidths{};
  // Linear fits: for each coefficient an upper estimate of its relative error from rounding,
  // given how well the data determine it (see DigitsInDoubt).
  Coefficients estimatedRelativeErrors{};
  double pointStdDev = 0;
  double residualSumOfSquares = 0;
  double correlation = 0;  // NaN when it has no value (see HasCorrelation)
  int parameterCount = 0;
  const Form* form = nullptr;  // the form fitted (see forms.h)
  ScaledModel scaled;
  // Exponential fit only: the number of iterations carried out and how they ended.
  int iterations = 0;
  IterationEnd iterationEnd = IterationEnd::kConverged;
};

}  // namespace korval
