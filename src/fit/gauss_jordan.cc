#include "fit/gauss_jordan.h"

#include <cmath>
#include <utility>

namespace korval {
namespace {

// The working state of one solution: a and b are the caller's inverse and solution arrays,
// transformed in place.
struct GaussJordanState {
  ParameterMatrix& a;
  ParameterVector& b;
  std::size_t n = 0;
  std::array<int, kMaxParameters> pivotCounts{};
  std::array<std::size_t, kMaxParameters> pivotRows{};
  std::array<std::size_t, kMaxParameters> pivotColumns{};
  // The pivot position persists from one pass to the next.
  std::size_t pivotRow = 0;
  std::size_t pivotColumn = 0;
};

// Exchanges rows `first` and `second` of a (columns 0..n - 1) and the same two elements of b.
void InterchangeRows(ParameterMatrix& a, ParameterVector& b, std::size_t first, std::size_t second,
                     std::size_t n) {
  for (std::size_t l = 0; l < n; ++l) std::swap(a[first][l], a[second][l]);
  std::swap(b[first], b[second]);
}

// The n elimination passes. False when the scan of a pass found the matrix singular.
bool GaussJordanEliminate(GaussJordanState& state) {
  ParameterMatrix& a = state.a;
  ParameterVector& b = state.b;
  const std::size_t n = state.n;
  for (std::size_t pass = 0; pass < n; ++pass) {
    double largest = 0;
    bool found = false;
    for (std::size_t j = 0; j < n; ++j) {
      if (state.pivotCounts[j] == 1) continue;
      for (std::size_t k = 0; k < n; ++k) {
        if (state.pivotCounts[k] > 1) return false;
        if (state.pivotCounts[k] == 0 && std::fabs(a[j][k]) > largest) {
          largest = std::fabs(a[j][k]);
          state.pivotRow = j;
          state.pivotColumn = k;
          found = true;
        }
      }
    }
    // Without a candidate the previous pass's position stays in force; the first pass has
    // none to keep (the matrix is all zero).
    if (!found && pass == 0) return false;
    const std::size_t row = state.pivotRow;
    const std::size_t c = state.pivotColumn;
    ++state.pivotCounts[c];
    state.pivotRows[pass] = row;
    state.pivotColumns[pass] = c;
    if (row != c) InterchangeRows(a, b, row, c, n);
    const double pivot = a[c][c];
    // A reused position can hold an exact 0 after the rows were exchanged back; the pivot
    // count of 2 already marks the matrix singular, so the pass does no arithmetic with it.
    if (pivot == 0) continue;
    a[c][c] = 1;
    for (std::size_t l = 0; l < n; ++l) a[c][l] /= pivot;
    b[c] /= pivot;
    for (std::size_t ll = 0; ll < n; ++ll) {
      if (ll == c) continue;
      const double d = a[ll][c];
      a[ll][c] = 0;
      for (std::size_t l = 0; l < n; ++l) a[ll][l] -= a[c][l] * d;
      b[ll] -= b[c] * d;
    }
  }
  return true;
}

}  // namespace

SolveStatus SolveLinearSystem(const ParameterMatrix& matrix, ParameterMatrix& inverse,
                              const ParameterVector& rightHandSide, ParameterVector& solution,
                              int parameterCount) {
  const auto n = static_cast<std::size_t>(parameterCount);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) inverse[i][j] = matrix[i][j];
    solution[i] = rightHandSide[i];
  }
  GaussJordanState state{inverse, solution, n};
  if (!GaussJordanEliminate(state)) return SolveStatus::kSingularWhileScanning;
  // Undo the column order of the inverse, the last pass first.
  for (std::size_t pass = n; pass-- > 0;) {
    const std::size_t row = state.pivotRows[pass];
    const std::size_t column = state.pivotColumns[pass];
    if (row == column) continue;
    for (std::size_t k = 0; k < n; ++k) std::swap(inverse[k][row], inverse[k][column]);
  }
  for (std::size_t j = 0; j < n; ++j) {
    if (state.pivotCounts[j] != 1) return SolveStatus::kSingularByPivotCounts;
  }
  return SolveStatus::kSolved;
}

}  // namespace korval
