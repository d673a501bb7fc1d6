#include "fit/fit_run.h"

#include <cmath>
#include <initializer_list>
#include <memory>

#include "fit/fit_statistics.h"
#include "fit/pairs.h"

namespace korval {
namespace {

// Calls `check` with every number of a finished fit of `count` points, in three pairs (zeros
// where there is nothing to fill them): the coefficients, the statistics (of a linear fit) and
// the values of the points. An undefined correlation (NaN, see HasCorrelation) is not among
// them.
template <class Check>
void ForEveryNumber(const FitResult& result, int count, Check& check) {
  const auto one = [&check](double value) { check(BothOf(value), Pair{0, 0}, Pair{0, 0}); };
  one(result.residualSumOfSquares);
  const bool linear = HasStatistics(*result.form);
  for (std::size_t j = 0; j < static_cast<std::size_t>(result.parameterCount); ++j) {
    one(result.coefficients[j]);
    if (linear) {
      one(result.coefficientStdDevs[j]);
      one(result.confidenceHalfWidths[j]);
    }
  }
  if (linear) {
    one(result.pointStdDev);
    if (HasCorrelation(result)) one(result.correlation);
  }
  // The three values of a point together, so that their checks need not wait for one another.
  const auto points = static_cast<std::size_t>(count);
  std::size_t i = 0;
  for (; i + 1 < points; i += 2) {
    check(LoadPair(&result.dependentValues[i]), LoadPair(&result.calculatedValues[i]),
          LoadPair(&result.differences[i]));
  }
  if (i < points) {
    one(result.dependentValues[i]);
    one(result.calculatedValues[i]);
    one(result.differences[i]);
  }
}

// Whether every number of the fit is finite; if not, whether one is infinite (a number too
// large) or they are only NaN (an invalid operation).
FitStatus CheckResultNumbers(const FitResult& result, int count) {
  // v * 0 is 0 for a finite v and NaN for an infinite or NaN one: one sum tells, without a
  // branch per number.
  Pair excess = {0, 0};
  auto sum = [&excess](Pair a, Pair b, Pair c) { excess += a * 0 + b * 0 + c * 0; };
  ForEveryNumber(result, count, sum);
  if (excess[0] == 0 && excess[1] == 0) return FitStatus::kFitted;
  bool infinite = false;
  auto find = [&infinite](Pair a, Pair b, Pair c) {
    for (const Pair values : {a, b, c}) {
      infinite = infinite || std::isinf(values[0]) || std::isinf(values[1]);
    }
  };
  ForEveryNumber(result, count, find);
  return infinite ? FitStatus::kNumberTooLarge : FitStatus::kInvalidOperation;
}

}  // namespace

FitStatus RunFit(const DataSet& data, const Form& form, int parameterCount, FitResult& result,
                 FitWorkspace& workspace, IterationProgress progress) {
  // Nothing of an earlier fit in the same record survives, not even the statistics that an
  // exponential fit leaves unset. (A new record in its place: assigning one would build it
  // aside and copy it over.)
  std::construct_at(&result);
  result.form = &form;
  result.dependentValues = data.y;
  switch (form.method) {
    case FitMethod::kExponential:
      if (FitExponential(data.x, data.weight, data.count, result, progress) ==
          IterationEnd::kOverflow) {
        return FitStatus::kNumberTooLarge;
      }
      break;
    case FitMethod::kLinear:
      result.parameterCount = ParameterCountOf(form, parameterCount);
      if (const FitStatus status = FitLinear(data, form, result, workspace);
          status != FitStatus::kFitted) {
        return status;
      }
      break;
  }
  return CheckResultNumbers(result, data.count);
}

bool DigitsInDoubt(const FitResult& result) {
  if (!HasStatistics(*result.form)) return false;
  for (std::size_t j = 0; j < static_cast<std::size_t>(result.parameterCount); ++j) {
    if (!(result.estimatedRelativeErrors[j] <= kLargestTrustedRelativeError)) return true;
  }
  return false;
}

}  // namespace korval
