#pragma once

// The classic method of the linear fit, kept as a reference for the tests and the benchmark:
// the basis rows of the form in double (1, t, t^2, ... or 1, t1, t2 for the variables t of
// the form), the weighted normal equations, Gauss-Jordan elimination with full pivoting for
// the coefficients and the inverse, and the standard deviations from its diagonal. On
// well-conditioned data it agrees with the fit of the program to many digits; on data far
// from X = 0 it loses them (and tells nobody).

#include <array>

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "fit/forms.h"

namespace korval {

// A row per point, a column per coefficient.
using BasisMatrix = std::array<std::array<double, kMaxParameters>, kMaxPoints>;

// The basis rows of the `count` points for `parameterCount` coefficients, the powers of a
// polynomial by repeated multiplication, and the dependent values transformed in place.
void BuildBasis(const Form& form, const DataSet::Values& x, int count,
                FitResult::PointValues& dependentValues, BasisMatrix& basis, int parameterCount);

// Only the leading n x n block is used.
using ParameterMatrix = std::array<std::array<double, kMaxParameters>, kMaxParameters>;
using ParameterVector = FitResult::Coefficients;

// How a solution ended. A singular matrix is found in one of two places, which the program
// tells apart in its message.
enum class SolveStatus {
  kSolved,
  kSingularWhileScanning,  // the scan for a pivot found a column used twice, or no pivot
  kSingularByPivotCounts,  // the final check found a column not used exactly once
};

// Solves matrix * solution = rightHandSide for n = parameterCount unknowns and inverts the
// matrix in the same passes:
// Gauss-Jordan elimination with full pivoting (largest magnitude among the columns not yet
// used, ties to the first met, rows ascending, columns ascending). A pass that finds no
// candidate keeps the previous pass's pivot position. For a singular matrix `inverse` and
// `solution` hold partial results only.
SolveStatus SolveLinearSystem(const ParameterMatrix& matrix, ParameterMatrix& inverse,
                              const ParameterVector& rightHandSide, ParameterVector& solution,
                              int parameterCount);

// The weighted normal equations of a linear fit of `count` points to n basis functions:
//   normalMatrix(i, j) = sum over k of (w_k * phi_i(k)) * phi_j(k)
//   rightHandSide(i)   = sum over k of (w_k * Y'_k) * phi_i(k)
// every element its own sum over the points in ascending order, both triangles.
void BuildNormalEquations(const FitResult::PointValues& dependentValues,
                          const DataSet::Values& weight, const BasisMatrix& basis,
                          ParameterMatrix& normalMatrix, ParameterVector& rightHandSide, int count,
                          int n);

// One classic fit: its working arrays and what it gives.
struct ClassicFit {
  BasisMatrix basis{};
  ParameterMatrix normalMatrix{};
  ParameterVector rightHandSide{};
  ParameterMatrix inverseMatrix{};
  SolveStatus status = SolveStatus::kSolved;
  FitResult result;  // coefficients, calculated values, differences and statistics
};

// Fits `data` to the linear form `form` the classic way into `fit`.
void FitClassically(const DataSet& data, const Form& form, int parameterCount, ClassicFit& fit);

}  // namespace korval
