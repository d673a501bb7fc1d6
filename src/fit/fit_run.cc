#include "fit/fit_run.h"

#include <cmath>

#include "fit/fit_statistics.h"
#include "fit/pairs.h"

namespace korval {
namespace {

// Whether every number of a finished fit of `count` points is finite: the coefficients, the
// statistics (of a linear fit) and the values of the points; if not, whether one is infinite
// (a number too large) or they are only NaN (an invalid operation). An undefined correlation
// (NaN, see HasCorrelation) is neither.
class NumberCheck {
 public:
  void Add(double value) { Add(BothOf(value)); }
  void Add(const FitResult::PointValues& values, int count) {
    std::size_t i = 0;
    for (; i + 1 < static_cast<std::size_t>(count); i += 2) Add(LoadPair(&values[i]));
    if (i < static_cast<std::size_t>(count)) Add(values[i]);
  }
  FitStatus Status() const {
    const Pair magnitude = largest_;
    if (std::isinf(magnitude[0]) || std::isinf(magnitude[1])) return FitStatus::kNumberTooLarge;
    return excess_[0] == 0 && excess_[1] == 0 ? FitStatus::kFitted : FitStatus::kInvalidOperation;
  }

 private:
  // v * 0 is 0 for a finite v and NaN for an infinite or NaN one, and the largest magnitude
  // (a comparison with NaN is false) is infinite only for an infinite one: no branch per
  // number.
  void Add(Pair values) {
    excess_ += values * 0;
    const Pair magnitude = values < 0 ? -values : values;
    largest_ = magnitude > largest_ ? magnitude : largest_;
  }
  Pair excess_ = {0, 0};
  Pair largest_ = {0, 0};
};

FitStatus CheckResultNumbers(const FitResult& result, int count) {
  NumberCheck check;
  check.Add(result.residualSumOfSquares);
  const bool linear = HasStatistics(*result.form);
  for (std::size_t j = 0; j < static_cast<std::size_t>(result.parameterCount); ++j) {
    check.Add(result.coefficients[j]);
    if (linear) {
      check.Add(result.coefficientStdDevs[j]);
      check.Add(result.confidenceHalfWidths[j]);
    }
  }
  if (linear) {
    check.Add(result.pointStdDev);
    if (HasCorrelation(result)) check.Add(result.correlation);
  }
  check.Add(result.dependentValues, count);
  check.Add(result.calculatedValues, count);
  check.Add(result.differences, count);
  return check.Status();
}

}  // namespace

FitStatus RunFit(const DataSet& data, const Form& form, int parameterCount, FitResult& result,
                 FitWorkspace& workspace, IterationProgress progress) {
  // Nothing of an earlier fit in the same record survives, not even the statistics that an
  // exponential fit leaves unset.
  result = FitResult{};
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
