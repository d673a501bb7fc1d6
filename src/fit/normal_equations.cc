/*
 * Forms the weighted normal equations (sums of w·phi_i·phi_j and of w·Y·phi_i over the points)
 * from a per-point basis matrix, then solves them and evaluates the fit at the points.
 * BuildNormalEquations dispatches n = 2..6 to a summation sized at compile time. EvaluateLinearFit
 * must follow it with the same basis and count: the solver writes the coefficients and the
 * inverse, and only a successful solve goes on to fill the per-point values and the statistics.
 */
#include "fit/normal_equations.h"

#include "fit/fit_statistics.h"

namespace korval {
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
  // Each point adds its contribution to every sum in one visit, since only these loops read basis
  // row k.
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    const auto& phi = basis[k];
    const double w = weight[k];
    const double wy = w * dependentValues[k];
    for (std::size_t i = 0; i < n; ++i) {
      const double wPhi = w * phi[i];
      // Both triangles are summed, each element as (w·phi_i)·phi_j, so the two halves need not
      // agree exactly in their last bit.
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
    // Any other n leaves normalMatrix and rightHandSide as they were.
    default:
      return;
  }
}

SolveStatus EvaluateLinearFit(const BasisMatrix& basis, const ParameterMatrix& normalMatrix,
                              const ParameterVector& rightHandSide, ParameterMatrix& inverseMatrix,
                              int count, FitResult& result) {
  const SolveStatus status = SolveLinearSystem(normalMatrix, inverseMatrix, rightHandSide,
                                               result.coefficients, result.parameterCount);
  // On a singular matrix the calculated values, differences and statistics keep whatever they held
  // before.
  if (status != SolveStatus::kSolved) return status;
  const auto n = static_cast<std::size_t>(result.parameterCount);
  PointSums sums;
  // The equality check compares every point with the first: for Y = 2, 2, 3 the third point clears
  // the flag. With count 0 the loop never runs.
  const double firstValue = count > 0 ? result.dependentValues[0] : 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const auto& phi = basis[i];
    double calculated = 0;
    for (std::size_t j = 0; j < n; ++j) calculated += result.coefficients[j] * phi[j];
    const double dependent = result.dependentValues[i];
    // Calculated less dependent, so a point above the curve gets a negative difference; the
    // residual sum here is unweighted.
    const double difference = calculated - dependent;
    result.calculatedValues[i] = calculated;
    result.differences[i] = difference;
    sums.residualSumOfSquares += difference * difference;
    sums.sumY += dependent;
    sums.sumYSquared += dependent * dependent;
    if (dependent != firstValue) sums.allDependentValuesEqual = false;
  }
  ComputeFitStatistics(sums, inverseMatrix, count, result);
  return status;
}

}  // namespace korval
