#include "fit/gauss_jordan.h"

#include <cmath>
#include <cstdint>

namespace korval {
namespace {

constexpr std::size_t At(int index) {
  return static_cast<std::size_t>(index);
}

// The working state of one solution: a and b are the caller's inverse and solution arrays,
// transformed in place.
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

// Exchanges rows `first` and `second` of a (columns 1..n) and the same two elements of b.
void InterchangeRows(ParameterMatrix& a, ParameterVector& b, int first, int second, int n) {
  for (int l = 1; l <= n; ++l) std::swap(a[At(first)][At(l)], a[At(second)][At(l)]);
  std::swap(b[At(first)], b[At(second)]);
}

// The n elimination passes. False when the scan of a pass found the matrix singular.
bool GaussJordanEliminate(GaussJordanState& state) {
  ParameterMatrix& a = state.a;
  ParameterVector& b = state.b;
  const int n = state.n;
  for (int pass = 1; pass <= n; ++pass) {
    double largest = 0;
    bool found = false;
    for (int j = 1; j <= n; ++j) {
      if (state.pivotCounts[At(j)] == 1) continue;
      for (int k = 1; k <= n; ++k) {
        if (state.pivotCounts[At(k)] > 1) return false;
        if (state.pivotCounts[At(k)] == 0 && std::fabs(a[At(j)][At(k)]) > largest) {
          largest = std::fabs(a[At(j)][At(k)]);
          state.pivotRow = static_cast<std::int16_t>(j);
          state.pivotColumn = static_cast<std::int16_t>(k);
          found = true;
        }
      }
    }
    // Without a candidate the previous pass's position stays in force; the first pass has
    // none to keep (the matrix is all zero).
    if (!found && pass == 1) return false;
    const int row = state.pivotRow;
    const int column = state.pivotColumn;
    ++state.pivotCounts[At(column)];
    state.pivotRows[At(pass)] = static_cast<std::int16_t>(row);
    state.pivotColumns[At(pass)] = static_cast<std::int16_t>(column);
    if (row != column) InterchangeRows(a, b, row, column, n);
    const int c = column;
    const double pivot = a[At(c)][At(c)];
    // A reused position can hold an exact 0 after the rows were exchanged back; the pivot
    // count of 2 already marks the matrix singular, so the pass does no arithmetic with it.
    if (pivot == 0) continue;
    a[At(c)][At(c)] = 1;
    for (int l = 1; l <= n; ++l) a[At(c)][At(l)] /= pivot;
    b[At(c)] /= pivot;
    for (int ll = 1; ll <= n; ++ll) {
      if (ll == c) continue;
      const double d = a[At(ll)][At(c)];
      a[At(ll)][At(c)] = 0;
      for (int l = 1; l <= n; ++l) a[At(ll)][At(l)] -= a[At(c)][At(l)] * d;
      b[At(ll)] -= b[At(c)] * d;
    }
  }
  return true;
}

}  // namespace

SolveStatus SolveLinearSystem(const ParameterMatrix& matrix, ParameterMatrix& inverse,
                              const ParameterVector& rightHandSide, ParameterVector& solution,
                              int n) {
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) inverse[At(i)][At(j)] = matrix[At(i)][At(j)];
    solution[At(i)] = rightHandSide[At(i)];
  }
  GaussJordanState state{inverse, solution, n};
  if (!GaussJordanEliminate(state)) return SolveStatus::kSingularWhileScanning;
  // Undo the column order of the inverse.
  for (int l = n; l >= 1; --l) {
    const int row = state.pivotRows[At(l)];
    const int column = state.pivotColumns[At(l)];
    if (row == column) continue;
    for (int k = 1; k <= n; ++k) std::swap(inverse[At(k)][At(row)], inverse[At(k)][At(column)]);
  }
  for (int j = 1; j <= n; ++j) {
    if (state.pivotCounts[At(j)] != 1) return SolveStatus::kSingularByPivotCounts;
  }
  return SolveStatus::kSolved;
}

}  // namespace korval
