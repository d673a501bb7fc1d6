#include "fit/fit_run.h"

#include <cmath>

#include "fit/normal_equations.h"

namespace korval {
namespace {

bool AllFinite(const ParameterMatrix& matrix, const ParameterVector& vector, int parameterCount) {
  const auto n = static_cast<std::size_t>(parameterCount);
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(vector[i])) return false;
    for (std::size_t j = 0; j < n; ++j) {
      if (!std::isfinite(matrix[i][j])) return false;
    }
  }
  return true;
}

// Whether every number of a finished fit of `count` points is finite: the coefficients, the
// statistics (of a linear fit) and the values of the points. An undefined correlation (NaN, see
// HasCorrelation) is not an overflow.
bool ResultIsFinite(const FitResult& result, int count) {
  // v * 0 is 0 for a finite v and NaN for an infinite or NaN one, so one sum over all the
  // values tells whether they were all finite, without a branch per value.
  double excess = result.residualSumOfSquares * 0;
  const bool linear = HasStatistics(*result.form);
  for (std::size_t j = 0; j < static_cast<std::size_t>(result.parameterCount); ++j) {
    excess += result.coefficients[j] * 0;
    if (linear) excess += result.coefficientStdDevs[j] * 0 + result.confidenceHalfWidths[j] * 0;
  }
  if (linear) {
    excess += result.pointStdDev * 0;
    if (std::isinf(result.correlation)) return false;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    excess +=
        result.dependentValues[i] * 0 + result.calculatedValues[i] * 0 + result.differences[i] * 0;
  }
  return excess == 0;
}

FitStatus FitLinear(const DataSet& data, const Form& form, FitResult& result,
                    FitWorkspace& workspace) {
  BuildBasis(form, data.x, data.count, result.dependentValues, workspace.basis,
             result.parameterCount);
  BuildNormalEquations(result.dependentValues, data.weight, workspace.basis, workspace.normalMatrix,
                       workspace.rightHandSide, data.count, result.parameterCount);
  // Solving overflowed equations would give finite nonsense (a pivot of infinity turns its
  // row into zeros), so they are not solved.
  if (!AllFinite(workspace.normalMatrix, workspace.rightHandSide, result.parameterCount)) {
    return FitStatus::kNumberTooLarge;
  }
  switch (EvaluateLinearFit(workspace.basis, workspace.normalMatrix, workspace.rightHandSide,
                            workspace.inverseMatrix, data.count, result)) {
    case SolveStatus::kSingularWhileScanning:
      return FitStatus::kSingularWhileScanning;
    case SolveStatus::kSingularByPivotCounts:
      return FitStatus::kSingularByPivotCounts;
    case SolveStatus::kSolved:
      break;
  }
  return FitStatus::kFitted;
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
  return ResultIsFinite(result, data.count) ? FitStatus::kFitted : FitStatus::kNumberTooLarge;
}

}  // namespace korval
