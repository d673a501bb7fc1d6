#include "fit/normal_equations.h"

#include "fit/fit_statistics.h"

namespace korval {
namespace {

constexpr std::size_t At(int index) {
  return static_cast<std::size_t>(index);
}

}  // namespace

void BuildNormalEquations(const FitResult::PointValues& dependentValues,
                          const DataSet::Values& weight, const BasisMatrix& basis,
                          ParameterMatrix& normalMatrix, ParameterVector& rightHandSide, int count,
                          int n) {
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) normalMatrix[At(i)][At(j)] = 0;
    rightHandSide[At(i)] = 0;
  }
  // The points form the outer loop so that the 42 sums advance together; each sum still adds
  // its terms in ascending order of the points, so every element is the same number as when
  // it is summed on its own.
  for (int k = 1; k <= count; ++k) {
    const auto& phi = basis[At(k)];
    const double w = weight[At(k)];
    const double wy = w * dependentValues[At(k)];
    for (int i = 1; i <= n; ++i) {
      const double wPhi = w * phi[At(i)];
      auto& row = normalMatrix[At(i)];
      for (int j = 1; j <= n; ++j) row[At(j)] += wPhi * phi[At(j)];
      rightHandSide[At(i)] += wy * phi[At(i)];
    }
  }
}

void EvaluateLinearFit(TextChannel& console, const BasisMatrix& basis,
                       const ParameterMatrix& normalMatrix, const ParameterVector& rightHandSide,
                       ParameterMatrix& inverseMatrix, int count, FitResult& result) {
  const int n = result.parameterCount;
  SolveLinearSystem(console, normalMatrix, inverseMatrix, rightHandSide, result.coefficients, n,
                    result.singular);
  if (result.singular) return;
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
}

}  // namespace korval
