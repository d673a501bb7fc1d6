#include "fit/linear_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "fit/error_estimate.h"
#include "fit/fit_statistics.h"
#include "fit/pairs.h"
#include "fit/scaled_model.h"

namespace korval {
namespace {

// Calls body(std::integral_constant<std::size_t, n>{}), so that the loops over the columns
// of the hot passes have constant bounds.
template <class Body>
void WithColumnCount(int n, const Body& body) {
  switch (n) {
    case 2:
      return body(std::integral_constant<std::size_t, 2>{});
    case 3:
      return body(std::integral_constant<std::size_t, 3>{});
    case 4:
      return body(std::integral_constant<std::size_t, 4>{});
    case 5:
      return body(std::integral_constant<std::size_t, 5>{});
    case 6:
      return body(std::integral_constant<std::size_t, 6>{});
    default:
      return;
  }
}

// sqrt(w_i / max w) for every point, so that the rows of the design matrix and the sums of
// the fit stay below 1 in size whatever the weights; all 0 when every weight is 0. Returns max
// w (0 then); `rounded` tells whether a root is other than 1 (and so rounded). Times the
// reciprocal of max w, so that doubling every weight leaves the roots as they are, exactly.
double RootWeights(const DataSet::Values& weight, std::size_t m, DataSet::Values& roots,
                   bool& rounded) {
  Pair largestPair = BothOf(0);
  Pair smallestPair = BothOf(m > 0 ? weight[0] : 0);
  std::size_t i = 0;
  for (; i + 1 < m; i += 2) {
    const Pair w = LoadPair(&weight[i]);
    largestPair = w > largestPair ? w : largestPair;
    smallestPair = w < smallestPair ? w : smallestPair;
  }
  double largest = std::max(largestPair[0], largestPair[1]);
  double smallest = std::min(smallestPair[0], smallestPair[1]);
  if (i < m) {
    largest = std::max(largest, weight[i]);
    smallest = std::min(smallest, weight[i]);
  }
  // Often all the weights are alike.
  rounded = smallest != largest;
  if (largest == 0 || !rounded) {
    const double root = largest == 0 ? 0 : 1;
    for (i = 0; i < m; ++i) roots[i] = root;
    return largest;
  }
  const Pair reciprocal = BothOf(1 / largest);
  for (i = 0; i + 1 < m; i += 2) {
    StorePair(&roots[i], SquareRoots(LoadPair(&weight[i]) * reciprocal));
  }
  if (i < m) roots[i] = std::sqrt(weight[i] * reciprocal[0]);
  return largest;
}

// The columns of the design matrix: sqrt(w) times 1 and the powers of u (one variable) or 1,
// u1, u2 (two), then sqrt(w) Y'; two points at a time (the rows beyond m get what the arrays
// hold there, and are never read). Returns the sums of column 0 that the factorization starts
// from.
template <std::size_t n, bool twoVariables>
ColumnSums BuildDesign(const FitResult::PointValues& y, std::size_t m, FitWorkspace& work) {
  static_assert(!twoVariables || n == 3);
  DesignMatrix& a = work.design;
  Pair norm2 = {0, 0};
  Pair products[n + 1] = {};
  for (std::size_t i = 0; i < m; i += 2) {
    const Pair root = LoadPair(&work.rootWeights[i]);
    const Pair u = LoadPair(&work.u[0][i]);
    // Past m, what the arrays hold there takes no part in the sums.
    const Pair inside = i + 1 < m ? BothOf(1) : Pair{1, 0};
    const Pair first = root * inside;
    StorePair(&a[0][i], root);
    norm2 += first * first;
    Pair column[n + 1];
    if constexpr (twoVariables) {
      column[1] = root * u;
      column[2] = root * LoadPair(&work.u[1][i]);
    } else {
      column[1] = root * u;
#pragma GCC unroll 8
      for (std::size_t j = 2; j < n; ++j) column[j] = column[j - 1] * u;
    }
    column[n] = root * LoadPair(&y[i]);
#pragma GCC unroll 8
    for (std::size_t j = 1; j <= n; ++j) {
      StorePair(&a[j][i], column[j]);
      products[j] += first * column[j];
    }
  }
  ColumnSums sums;
  sums.norm2 = norm2[0] + norm2[1];
  for (std::size_t j = 1; j <= n; ++j) sums.products[j] = products[j][0] + products[j][1];
  return sums;
}

// The sums of the squares of the residuals at the points.
struct ResidualSums {
  double squares = 0;          // unweighted, of Y' - model
  double weightedSquares = 0;  // of sqrt(w / max w) (Y' - model)
};

// The model at u (and u2 for two variables): Horner's scheme, or a0 + a1 u + a2 u2; in long
// double with the double coefficients and variables as operands.
template <std::size_t n, bool twoVariables>
long double ModelAt(const std::array<double, kMaxParameters>& a, double u, double u2) {
  if constexpr (twoVariables) {
    return a[0] + a[1] * static_cast<long double>(u) + a[2] * static_cast<long double>(u2);
  }
  long double value = a[n - 1];
#pragma GCC unroll 8
  for (std::size_t k = 2; k <= n; ++k) value = value * u + a[n - k];
  return value;
}

// The calculated values and the residuals Y' - model, which cancel where the model is close to
// the points: the model and its difference from Y' in long double, four points at a time (their
// chains of dependent operations interleave), each rounded once.
template <std::size_t n, bool twoVariables>
void ModelAtThePoints(const ScaledModel& model, std::size_t m, FitWorkspace& work,
                      FitResult& result) {
  static_assert(!twoVariables || n == 3);
  const auto& a = model.coefficients;
  const DataSet::Values& u = work.u[0];
  const DataSet::Values& u2 = work.u[1];
  const FitResult::PointValues& y = result.dependentValues;
  const auto store = [&](std::size_t at, long double value) {
    result.calculatedValues[at] = static_cast<double>(value);
    work.residuals[at] = static_cast<double>(y[at] - value);
  };
  std::size_t i = 0;
  for (; i + 3 < m; i += 4) {
    const long double v0 = ModelAt<n, twoVariables>(a, u[i], u2[i]);
    const long double v1 = ModelAt<n, twoVariables>(a, u[i + 1], u2[i + 1]);
    const long double v2 = ModelAt<n, twoVariables>(a, u[i + 2], u2[i + 2]);
    const long double v3 = ModelAt<n, twoVariables>(a, u[i + 3], u2[i + 3]);
    store(i, v0);
    store(i + 1, v1);
    store(i + 2, v2);
    store(i + 3, v3);
  }
  for (; i < m; ++i) store(i, ModelAt<n, twoVariables>(a, u[i], u2[i]));
}

// The model at every point: the calculated values and the differences of the result, and the
// sums of the squares of the residuals.
ResidualSums Evaluate(const ScaledModel& model, int n, bool twoVariables, std::size_t m,
                      FitWorkspace& work, FitResult& result) {
  if (twoVariables) {
    ModelAtThePoints<3, true>(model, m, work, result);
  } else {
    WithColumnCount(
        n, [&](auto columns) { ModelAtThePoints<columns(), false>(model, m, work, result); });
  }
  // The differences as the table shows them, calculated less dependent value; the sums of
  // squares from the residuals (in double: each square has its own rounding only).
  Pair squares = {0, 0};
  Pair weightedSquares = {0, 0};
  std::size_t i = 0;
  for (; i + 1 < m; i += 2) {
    const Pair calculated = LoadPair(&result.calculatedValues[i]);
    StorePair(&result.differences[i], calculated - LoadPair(&result.dependentValues[i]));
    const Pair residual = LoadPair(&work.residuals[i]);
    squares += residual * residual;
    const Pair weighted = LoadPair(&work.rootWeights[i]) * residual;
    weightedSquares += weighted * weighted;
  }
  ResidualSums sums{squares[0] + squares[1], weightedSquares[0] + weightedSquares[1]};
  if (i < m) {
    result.differences[i] = result.calculatedValues[i] - result.dependentValues[i];
    sums.squares += work.residuals[i] * work.residuals[i];
    const double weighted = work.rootWeights[i] * work.residuals[i];
    sums.weightedSquares += weighted * weighted;
  }
  return sums;
}

// A^T W r of the scaled problem, the gradient that vanishes at its solution: its columns as the
// residual pass evaluates them (exact powers of u), the residuals and the sums in long double,
// since near the solution they are small differences of large numbers.
template <std::size_t n, bool twoVariables>
std::array<long double, kMaxParameters> ResidualGradient(const ScaledModel& model, std::size_t m,
                                                         const FitWorkspace& work,
                                                         const FitResult::PointValues& y) {
  long double sums[n] = {};
  for (std::size_t i = 0; i < m; ++i) {
    const long double root = work.rootWeights[i];
    const long double u = work.u[0][i];
    const long double residual =
        y[i] - ModelAt<n, twoVariables>(model.coefficients, work.u[0][i], work.u[1][i]);
    long double term = root * root * residual;
    sums[0] += term;
    if constexpr (twoVariables) {
      sums[1] += term * u;
      sums[2] += term * static_cast<long double>(work.u[1][i]);
    } else {
#pragma GCC unroll 8
      for (std::size_t j = 1; j < n; ++j) {
        term *= u;
        sums[j] += term;
      }
    }
  }
  std::array<long double, kMaxParameters> gradient{};
  for (std::size_t j = 0; j < n; ++j) gradient[j] = sums[j];
  return gradient;
}

// One step of iterative refinement by the corrected semi-normal equations: the coefficients
// move by d with R^T R d = A^T W r, r the residuals at the first solution. Where r is large
// (points far from the curve) this keeps its rounding out of the correction, as applying Q^T
// to r in double would not.
void Refine(const SquareMatrix& inverse, int n, bool twoVariables, std::size_t m,
            const FitWorkspace& work, const FitResult::PointValues& y, ScaledModel& model) {
  std::array<long double, kMaxParameters> gradient{};
  if (twoVariables) {
    gradient = ResidualGradient<3, true>(model, m, work, y);
  } else {
    WithColumnCount(
        n, [&](auto columns) { gradient = ResidualGradient<columns(), false>(model, m, work, y); });
  }
  const auto size = static_cast<std::size_t>(n);
  std::array<long double, kMaxParameters> z{};  // R^-T times the gradient
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t l = 0; l <= i; ++l) z[i] += inverse[l][i] * gradient[l];
  }
  for (std::size_t i = 0; i < size; ++i) {
    long double correction = 0;
    for (std::size_t j = i; j < size; ++j) correction += inverse[i][j] * z[j];
    model.coefficients[i] = static_cast<double>(model.coefficients[i] + correction);
  }
}

// How many diagonal elements of R are too small to be told from rounding errors in a matrix of
// its size: a column within rounding of a combination of the ones before it.
int DependentColumns(const DesignMatrix& r, std::size_t m, std::size_t n) {
  double frobenius2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i; j < n; ++j) frobenius2 += r[j][i] * r[j][i];
  }
  const double tolerance = static_cast<double>(std::max(m, n) * n) *
                           std::numeric_limits<double>::epsilon() * std::sqrt(frobenius2);
  int dependent = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (!(std::fabs(r[k][k]) > tolerance)) ++dependent;
  }
  return dependent;
}

}  // namespace

FitStatus FitLinear(const DataSet& data, const Form& form, FitResult& result, FitWorkspace& work) {
  const int n = result.parameterCount;
  const auto size = static_cast<std::size_t>(n);
  const auto m = static_cast<std::size_t>(data.count);
  const bool twoVariables = form.variables.size() == 2;
  TransformDependentValues(form, data.count, result.dependentValues);
  const double largestWeight = RootWeights(data.weight, m, work.rootWeights, work.weightsRounded);
  ScaledModel& model = result.scaled;
  for (std::size_t v = 0; v < form.variables.size(); ++v) {
    const Centring centring =
        ScaleVariable(form.variables[v], data.x, data.weight, data.count, work.u[v]);
    model.centres[v] = centring.centre;
    model.scales[v] = centring.scale;
    work.uRoundings[v] = centring.rounding;
    // Values of both signs near 1E308 whose distance is beyond a double.
    if (std::isinf(centring.scale)) return FitStatus::kNumberTooLarge;
  }

  ColumnSums first;
  if (twoVariables) {
    first = BuildDesign<3, true>(result.dependentValues, m, work);
  } else {
    WithColumnCount(n, [&](auto columns) {
      first = BuildDesign<columns(), false>(result.dependentValues, m, work);
    });
  }
  FactorizeDesign(work.design, data.count, n, first);
  switch (DependentColumns(work.design, m, size)) {
    case 0:
      break;
    case 1:
      return FitStatus::kSingularByPivotCounts;
    default:
      return FitStatus::kSingularWhileScanning;
  }
  for (std::size_t j = 0; j < size; ++j) model.coefficients[j] = work.design[size][j];
  SolveUpperTriangular(work.design, n, model.coefficients);
  // The columns of the design matrix are at most 1 in size: only values of Y near 1E308 can
  // carry its transform beyond the range of a double (and infinity less infinity to NaN).
  for (std::size_t j = 0; j < size; ++j) {
    if (!std::isfinite(model.coefficients[j])) return FitStatus::kNumberTooLarge;
  }

  PrintedMap map{};
  BuildPrintedMap(form, model, n, map);
  SquareMatrix inverse{};
  InvertUpperTriangular(work.design, n, inverse);
  Sensitivities sensitivities{};
  SensitivitiesOf(map, inverse, n, sensitivities);

  ResidualSums sums = Evaluate(model, n, twoVariables, m, work, result);
  const auto estimate = [&](bool refined, const LongCoefficients& printed) {
    const SolvedFit fit{form,
                        work.design,
                        model,
                        map,
                        inverse,
                        sensitivities,
                        m,
                        size,
                        std::sqrt(sums.weightedSquares),
                        work.uRoundings,
                        work.weightsRounded};
    return EstimateErrors(fit, printed, refined);
  };
  LongCoefficients printed = PrintedCoefficients(map, model.coefficients, n);
  ErrorEstimate errors = estimate(false, printed);
  work.refined = RefinementCanMatter(errors, printed, n, std::sqrt(sums.weightedSquares));
  if (work.refined) {
    Refine(inverse, n, twoVariables, m, work, result.dependentValues, model);
    sums = Evaluate(model, n, twoVariables, m, work, result);
    printed = PrintedCoefficients(map, model.coefficients, n);
    errors = estimate(true, printed);
  }
  result.estimatedRelativeErrors = errors.relative;
  for (std::size_t k = 0; k < size; ++k) result.coefficients[k] = static_cast<double>(printed[k]);
  ComputeFitStatistics(sums.squares, sensitivities, largestWeight, data.count, result);
  const double perWeight = 1 / std::sqrt(largestWeight);
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = i; j < size; ++j) model.covarianceFactor[i][j] = inverse[i][j] * perWeight;
  }
  return FitStatus::kFitted;
}

}  // namespace korval
