#pragma once

#include "dataset/data_set.h"
#include "fit/exponential_fit.h"
#include "fit/fit_result.h"
#include "fit/forms.h"
#include "fit/linear_fit.h"

namespace korval {

// Fits `data` to `form` into `result`: clears it, copies Y into dependentValues, then by the
// form's method FitExponential or FitLinear; last, checks that every number of the result is a
// finite number (an undefined correlation, NaN, is neither an overflow nor an invalid
// operation). `parameterCount` (degree + 1) is used for a form whose degree decides only.
// `progress` is told the iterations of an exponential fit. Allocates nothing, writes nothing.
// Call CheckFitData before.
FitStatus RunFit(const DataSet& data, const Form& form, int parameterCount, FitResult& result,
                 FitWorkspace& workspace, IterationProgress progress = {});

// The largest estimated relative error of a coefficient that leaves the digits a person reads
// in the report in no doubt.
inline constexpr double kLargestTrustedRelativeError = 1e-6;

// Whether an estimated relative error of a coefficient of a linear fit exceeds
// kLargestTrustedRelativeError: then the data do not determine every digit the report
// prints, and a person should be told.
bool DigitsInDoubt(const FitResult& result);

}  // namespace korval
