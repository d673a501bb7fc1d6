#include "fit/fit_run.h"

#include "fit/exponential_fit.h"
#include "fit/normal_equations.h"

namespace korval {

bool RunFit(Console& console, const DataSet& data, char form, int parameterCount, FitResult& result,
            FitWorkspace& workspace) {
  result.form = form;
  result.singular = false;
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
  EvaluateLinearFit(console, workspace.basis, workspace.normalMatrix, workspace.rightHandSide,
                    workspace.inverseMatrix, data.count, result);
  return !result.singular;
}

}  // namespace korval
