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
  double pointStdDev = 0;
  double residualSumOfSquares = 0;
  double correlation = 0;  // NaN when it has no value (see HasCorrelation)
  int parameterCount = 0;
  const Form* form = nullptr;  // the form fitted (see forms.h)
  // Exponential fit only: the number of iterations carried out and how they ended.
  int iterations = 0;
  IterationEnd iterationEnd = IterationEnd::kConverged;
};

}  // namespace korval
