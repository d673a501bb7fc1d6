#pragma once

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "ui/console.h"

namespace korval {

// Fits Y = A e^(BX) (form C) by minimising sum w_i ((y_i - A e^(B x_i)) / y_i)^2: A in closed
// form, B by Newton's method from the slope of an unweighted straight line through (x, ln y).
// Clears the screen, writes "Carrying out iteration # n" for every iteration and, with a key
// wait each, the messages of a zero derivative (B is then 1.0) or of no convergence in 30
// iterations. Reads result.dependentValues (the untransformed Y); sets parameterCount,
// coefficients A and B, calculatedValues, differences, residualSumOfSquares (unweighted, in
// Y), iterations and iterationEnd. A start value or sums that overflow end the fit at once
// with result.overflow set (and nothing else of the result meaningful). Needs every Y > 0 and
// not all X equal (see CheckFitData).
void FitExponential(Console& console, const DataSet::Values& x, const DataSet::Values& weight,
                    int count, FitResult& result);

}  // namespace korval
