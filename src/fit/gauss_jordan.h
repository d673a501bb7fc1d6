#pragma once

#include <array>
#include <cstdint>

#include "fit/fit_result.h"
#include "ui/text_channel.h"

namespace korval {

// Rows and columns 1..kMaxParameters (row and column 0 unused); only the leading n x n block
// is used.
using ParameterMatrix = std::array<std::array<double, kMaxParameters + 1>, kMaxParameters + 1>;
using ParameterVector = FitResult::Coefficients;

// Solves matrix * solution = rightHandSide and inverts the matrix in the same passes:
// Gauss-Jordan elimination with full pivoting (largest magnitude among the columns not yet
// used, ties to the first met, rows ascending, columns ascending). The caller's matrix and
// right-hand side are taken by value and stay unchanged. A singular matrix is reported on
// `console` with "ERROR: Matrix is Singular." (found while scanning for a pivot) or "ERROR:
// Matrix is singular." (found by the final check of the pivot counts), each followed by a line
// end; `singular` is then set and `inverse` and `solution` hold partial results only.
void SolveLinearSystem(TextChannel& console, ParameterMatrix matrix, ParameterMatrix& inverse,
                       ParameterVector rightHandSide, ParameterVector& solution, int n,
                       bool& singular);

// The working state of one SolveLinearSystem call: a and b are the caller's inverse and
// solution arrays, transformed in place.
struct GaussJordanState {
  ParameterMatrix& a;
  ParameterVector& b;
  int n = 0;
  std::array<std::int16_t, kMaxParameters + 1> pivotCounts{};
  std::array<std::int16_t, kMaxParameters + 1> pivotRows{};
  std::array<std::int16_t, kMaxParameters + 1> pivotColumns{};
  // The pivot position persists from one pass to the next.
  std::int16_t pivotRow = 0;
  std::int16_t pivotColumn = 0;
};

// The n elimination passes. Returns false when the scan of a pass found the matrix singular
// (the first message is written then).
bool GaussJordanEliminate(TextChannel& console, GaussJordanState& state);

// Exchanges rows `first` and `second` of a (columns 1..n) and the same two elements of b.
void InterchangeRows(ParameterMatrix& a, ParameterVector& b, int first, int second, int n);

}  // namespace korval
