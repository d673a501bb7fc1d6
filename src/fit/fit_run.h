#pragma once

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "fit/forms.h"
#include "fit/gauss_jordan.h"
#include "ui/console.h"

namespace korval {

// The working storage of a linear fit, owned by the caller beside its FitResult.
struct FitWorkspace {
  BasisMatrix basis{};
  ParameterMatrix normalMatrix{};
  ParameterVector rightHandSide{};
  ParameterMatrix inverseMatrix{};
};

// Fits `data` to `form` into `result`: clears it, copies Y into dependentValues, then for form C
// FitExponential, otherwise BuildBasis, BuildNormalEquations and EvaluateLinearFit.
// `parameterCount` is used for form B only (degree + 1). Messages of the fit (progress lines,
// the solver's singular messages) go to `console`. Allocates nothing. Returns false when the
// normal matrix was singular (result.singular is set; nothing of the result may be used).
// Normal equations that overflowed are not solved: result.overflow is set instead. Call
// CheckFitData before and, unless the matrix was singular, CheckFitResult after.
bool RunFit(Console& console, const DataSet& data, char form, int parameterCount, FitResult& result,
            FitWorkspace& workspace);

}  // namespace korval
