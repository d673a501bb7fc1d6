#pragma once

#include <array>

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "fit/forms.h"
#include "fit/householder_qr.h"

namespace korval {

// The working storage of a linear fit, owned by the caller beside its FitResult.
struct FitWorkspace {
  DesignMatrix design{};
  std::array<DataSet::Values, 2> u{};  // the scaled variables at the points
  std::array<double, 2> uRoundings{};  // the largest rounding error of each (Centring)
  DataSet::Values rootWeights{};       // sqrt(w / the largest w)
  DataSet::Values residuals{};         // Y' less the model at the points
  bool weightsRounded = false;         // some root is not exactly 1
  bool refined = false;                // whether the last fit refined its first solution
};

// Fits the `count` points of `data` to the linear form `form` with result.parameterCount
// coefficients, by weighted least squares in the form's dependent space (result.dependentValues
// holds Y on entry). Minimises sum w_i (Y'_i - model(x_i))^2:
//  1. every variable t of the form is shifted and scaled to u = (t - c) / s (ScaleVariable);
//  2. the design matrix of 1 and the powers of u (or 1, u1, u2), its rows times
//     sqrt(w_i / max w), is factorized by Householder QR; R a = Q^T b gives the coefficients a;
//  3. when the estimated error of a is not far below the last digit the report prints, one
//     step of iterative refinement: the residuals r in long double, R^T R d = A^T W r in long
//     double (the corrected semi-normal equations), a += d;
//  4. the printed coefficients are T a in long double (BuildPrintedMap); the calculated values,
//     the differences and the residual sum are evaluated in u in long double; the standard
//     deviation of coefficient k is the norm of row k of T R^-1 times the standard deviation
//     of the points over sqrt(max w), as the diagonal of T (X^T W X)^-1 T^T would give it
//     without the cancellation; estimatedRelativeErrors are those of EstimateErrors.
// Returns kFitted, or why the fit has no result: columns of the design matrix within rounding
// of combinations of the ones before them (one or more, see FitStatus), or a distance of
// values beyond the range of a double; then nothing of the result but the transformed
// dependent values is meaningful. Needs weights >= 0 (see CheckFitData).
FitStatus FitLinear(const DataSet& data, const Form& form, FitResult& result,
                    FitWorkspace& workspace);

}  // namespace korval
