#include "fit/fit_run.h"

#include <cmath>

#include "fit/exponential_fit.h"
#include "fit/normal_equations.h"

namespace korval {
namespace {

bool AllFinite(const ParameterMatrix& matrix, const ParameterVector& vector, int n) {
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
    if (!std::isfinite(vector[i])) return false;
    for (std::size_t j = 1; j <= static_cast<std::size_t>(n); ++j) {
      if (!std::isfinite(matrix[i][j])) return false;
    }
  }
  return true;
}

}  // namespace

bool RunFit(Console& console, const DataSet& data, char form, int parameterCount, FitResult& result,
            FitWorkspace& workspace) {
  // Nothing of an earlier fit in the same record survives, not even the statistics that an
  // exponential fit leaves unset.
  result = FitResult{};
  result.form = form;
  result.dependentValues = data.y;
  if (form == 'C') {
    FitExponential(console, data.x, data.weight, data.count, result);
    return true;
  }
  if (form == 'B') result.parameterCount = static_cast<std::int16_t>(parameterCount);
  BuildBasis(form, data.x, data.count, result.dependentValues, workspace.basis,
             result.parameterCount);
  BuildNormalEquations(result.dependentValues, data.weight, workspace.basis, workspace.normalMatrix,
                       workspace.rightHandSide, data.count, result.parameterCount);
  // Solving overflowed equations would give finite nonsense (a pivot of infinity turns its
  // row into zeros), so they are not solved.
  result.overflow =
      !AllFinite(workspace.normalMatrix, workspace.rightHandSide, result.parameterCount);
  if (result.overflow) return true;
  EvaluateLinearFit(console, workspace.basis, workspace.normalMatrix, workspace.rightHandSide,
                    workspace.inverseMatrix, data.count, result);
  return !result.singular;
}

}  // namespace korval
