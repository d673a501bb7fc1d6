#pragma once

#include <string>

#include "fit/fit_result.h"

namespace korval {

// The fit of `count` points as one JSON object, every number in the shortest text that reads
// back as the same double: form (its letter), parameterCount, count, coefficients,
// coefficientStdDevs, confidenceHalfWidths, pointStdDev, correlation (null when it has no
// value), residualSumOfSquares, dependentValues, calculatedValues, differences. An exponential
// fit has no statistics but the residual sum; it gives iterations and iterationEnd
// ("converged", "zero-slope" or "no-convergence") instead.
std::string FitResultJson(const FitResult& result, int count);

}  // namespace korval
