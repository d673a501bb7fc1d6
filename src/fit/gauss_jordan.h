#pragma once

#include <array>

#include "fit/fit_result.h"

namespace korval {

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

}  // namespace korval
