#pragma once

#include "dataset/data_set.h"
#include "fit/exponential_fit.h"
#include "fit/fit_result.h"
#include "fit/forms.h"
#include "fit/gauss_jordan.h"

namespace korval {

// The working storage of a linear fit, owned by the caller beside its FitResult.
struct FitWorkspace {
  BasisMatrix basis{};
  ParameterMatrix normalMatrix{};
  ParameterVector rightHandSide{};
  ParameterMatrix inverseMatrix{};
};

// How a fit ended. Only kFitted leaves a result that may be reported.
enum class FitStatus {
  // The result holds the fit. For an exponential fit result.iterationEnd tells whether B was
  // set to 1.0 after a derivative of 0 or the iteration did not converge.
  kFitted,
  // The normal matrix is singular (the two places the solver finds it, see SolveStatus).
  kSingularWhileScanning,
  kSingularByPivotCounts,
  // A number too large for a double arose: in the normal equations (which are then not
  // solved), in the start value or the sums of the exponential iteration, or among the
  // coefficients, the statistics or the values of the points.
  kNumberTooLarge,
};

// Fits `data` to `form` into `result`: clears it, copies Y into dependentValues, then by the
// form's method FitExponential, or BuildBasis, BuildNormalEquations and EvaluateLinearFit;
// last, checks that every number of the result is finite (an undefined correlation, NaN, is not
// an overflow). `parameterCount` (degree + 1) is used for a form whose degree decides only.
// `progress` is told the iterations of an exponential fit. Allocates nothing, writes nothing.
// Call CheckFitData before.
FitStatus RunFit(const DataSet& data, const Form& form, int parameterCount, FitResult& result,
                 FitWorkspace& workspace, IterationProgress progress = {});

}  // namespace korval
