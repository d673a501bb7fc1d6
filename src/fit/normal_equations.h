#pragma once

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "fit/forms.h"
#include "fit/gauss_jordan.h"

namespace korval {

// The weighted normal equations of a linear fit of `count` points to n basis functions:
//   normalMatrix(i, j) = sum over k of (w_k * phi_i(k)) * phi_j(k)
//   rightHandSide(i)   = sum over k of (w_k * Y'_k) * phi_i(k)
// every element its own sum over the points in ascending order, both triangles.
void BuildNormalEquations(const FitResult::PointValues& dependentValues,
                          const DataSet::Values& weight, const BasisMatrix& basis,
                          ParameterMatrix& normalMatrix, ParameterVector& rightHandSide, int count,
                          int n);

// Solves the normal equations into result.coefficients and `inverseMatrix` and, unless the
// matrix is singular, computes the calculated values, the differences and the statistics of
// `result` for its parameterCount. Reads result.dependentValues. Returns how the solution
// ended.
SolveStatus EvaluateLinearFit(const BasisMatrix& basis, const ParameterMatrix& normalMatrix,
                              const ParameterVector& rightHandSide, ParameterMatrix& inverseMatrix,
                              int count, FitResult& result);

}  // namespace korval
