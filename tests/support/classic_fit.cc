#include "support/classic_fit.h"

#include <cmath>
#include <utility>

#include "fit/fit_statistics.h"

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

namespace {

// The sums for n basis functions, n fixed at compile time so that the 42 running sums can
// live in registers. The points form the outer loop so that the sums advance together; each
// sum still adds its terms in ascending order of the points, so every element is the same
// number as when it is summed on its own.
template <std::size_t n>
void SumNormalEquations(const FitResult::PointValues& dependentValues,
                        const DataSet::Values& weight, const BasisMatrix& basis,
                        ParameterMatrix& normalMatrix, ParameterVector& rightHandSide, int count) {
  double sums[n][n] = {};
  double right[n] = {};
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    const auto& phi = basis[k];
    const double w = weight[k];
    const double wy = w * dependentValues[k];
    for (std::size_t i = 0; i < n; ++i) {
      const double wPhi = w * phi[i];
      for (std::size_t j = 0; j < n; ++j) sums[i][j] += wPhi * phi[j];
      right[i] += wy * phi[i];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) normalMatrix[i][j] = sums[i][j];
    rightHandSide[i] = right[i];
  }
}

}  // namespace

void BuildNormalEquations(const FitResult::PointValues& dependentValues,
                          const DataSet::Values& weight, const BasisMatrix& basis,
                          ParameterMatrix& normalMatrix, ParameterVector& rightHandSide, int count,
                          int n) {
  switch (n) {
    case 2:
      return SumNormalEquations<2>(dependentValues, weight, basis, normalMatrix, rightHandSide,
                                   count);
    case 3:
      return SumNormalEquations<3>(dependentValues, weight, basis, normalMatrix, rightHandSide,
                                   count);
    case 4:
      return SumNormalEquations<4>(dependentValues, weight, basis, normalMatrix, rightHandSide,
                                   count);
    case 5:
      return SumNormalEquations<5>(dependentValues, weight, basis, normalMatrix, rightHandSide,
                                   count);
    case 6:
      return SumNormalEquations<6>(dependentValues, weight, basis, normalMatrix, rightHandSide,
                                   count);
    default:
      return;
  }
}

void BuildBasis(const Form& form, const DataSet::Values& x, int count,
                FitResult::PointValues& dependentValues, BasisMatrix& basis, int parameterCount) {
  const auto n = static_cast<std::size_t>(parameterCount);
  TransformDependentValues(form, count, dependentValues);
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    auto& row = basis[i];
    row[0] = 1;
    if (form.variables.size() == 2) {
      row[1] = static_cast<double>(VariableValue(form.variables[0], x[i]));
      row[2] = static_cast<double>(VariableValue(form.variables[1], x[i]));
    } else {
      const auto t = static_cast<double>(VariableValue(form.variables[0], x[i]));
      for (std::size_t j = 1; j < n; ++j) row[j] = row[j - 1] * t;
    }
  }
}

void FitClassically(const DataSet& data, const Form& form, int parameterCount, ClassicFit& fit) {
  FitResult& result = fit.result;
  result = FitResult{};
  result.form = &form;
  result.parameterCount = parameterCount;
  result.dependentValues = data.y;
  BuildBasis(form, data.x, data.count, result.dependentValues, fit.basis, parameterCount);
  BuildNormalEquations(result.dependentValues, data.weight, fit.basis, fit.normalMatrix,
                       fit.rightHandSide, data.count, parameterCount);
  fit.status = SolveLinearSystem(fit.normalMatrix, fit.inverseMatrix, fit.rightHandSide,
                                 result.coefficients, parameterCount);
  if (fit.status != SolveStatus::kSolved) return;
  const auto n = static_cast<std::size_t>(parameterCount);
  double rss = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(data.count); ++i) {
    double calculated = 0;
    for (std::size_t j = 0; j < n; ++j) calculated += result.coefficients[j] * fit.basis[i][j];
    result.calculatedValues[i] = calculated;
    result.differences[i] = calculated - result.dependentValues[i];
    rss += result.differences[i] * result.differences[i];
  }
  result.residualSumOfSquares = rss;
  const int nu = data.count > parameterCount ? data.count - parameterCount : 1;
  result.pointStdDev = std::sqrt(rss / nu);
  const double t = StudentT95(nu);
  for (std::size_t j = 0; j < n; ++j) {
    result.coefficientStdDevs[j] = std::sqrt(fit.inverseMatrix[j][j]) * result.pointStdDev;
    result.confidenceHalfWidths[j] = result.coefficientStdDevs[j] * t;
  }
}

}  // namespace korval
