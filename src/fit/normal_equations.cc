#include "fit/normal_equations.h"

#include "fit/fit_statistics.h"

namespace korval {
namespace {

constexpr std::size_t At(int index) {
  return static_cast<std::size_t>(index);
}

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
  for (int k = 1; k <= count; ++k) {
    const auto& phi = basis[At(k)];
    const double w = weight[At(k)];
    const double wy = w * dependentValues[At(k)];
    for (std::size_t i = 0; i < n; ++i) {
      const double wPhi = w * phi[i + 1];
      for (std::size_t j = 0; j < n; ++j) sums[i][j] += wPhi * phi[j + 1];
      right[i] += wy * phi[i + 1];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) normalMatrix[i + 1][j + 1] = sums[i][j];
    rightHandSide[i + 1] = right[i];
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

SolveStatus EvaluateLinearFit(const BasisMatrix& basis, const ParameterMatrix& normalMatrix,
                              const ParameterVector& rightHandSide, ParameterMatrix& inverseMatrix,
                              int count, FitResult& result) {
  const int n = result.parameterCount;
  const SolveStatus status =
      SolveLinearSystem(normalMatrix, inverseMatrix, rightHandSide, result.coefficients, n);
  if (status != SolveStatus::kSolved) return status;
  PointSums sums;
  const double firstValue = count > 0 ? result.dependentValues[1] : 0;
  for (int i = 1; i <= count; ++i) {
    const auto& phi = basis[At(i)];
    double calculated = 0;
    for (int j = 1; j <= n; ++j) calculated += result.coefficients[At(j)] * phi[At(j)];
    const double dependent = result.dependentValues[At(i)];
    const double difference = calculated - dependent;
    result.calculatedValues[At(i)] = calculated;
    result.differences[At(i)] = difference;
    sums.residualSumOfSquares += difference * difference;
    sums.sumY += dependent;
    sums.sumYSquared += dependent * dependent;
    if (dependent != firstValue) sums.allDependentValuesEqual = false;
  }
  ComputeFitStatistics(sums, inverseMatrix, count, result);
  return status;
}

}  // namespace korval
