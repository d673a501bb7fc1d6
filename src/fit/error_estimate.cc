#include "fit/error_estimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korval {
namespace {

constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;
constexpr double kLongUnitRoundoff = std::numeric_limits<long double>::epsilon() / 2;

constexpr double kRelativeRefinementLimit = 1e-10;
constexpr double kAbsoluteRefinementLimit = 1e-7;
// The residual sum moves by the square of the error of the fitted values: this keeps it below
// 1E-16 of the sum.
constexpr double kResidualRefinementLimit = 1e-8;

}  // namespace

LongCoefficients PrintedCoefficients(const PrintedMap& map,
                                     const std::array<double, kMaxParameters>& a, int n) {
  const auto size = static_cast<std::size_t>(n);
  LongCoefficients printed{};
  for (std::size_t q = 0; q < size; ++q) {
    for (std::size_t p = q; p < size; ++p) printed[q] += map[q][p] * a[p];
  }
  return printed;
}

ErrorEstimate EstimateErrors(const SolvedFit& fit, const LongCoefficients& printed, bool refined) {
  const std::size_t n = fit.n;
  const auto& a = fit.model.coefficients;
  const DesignMatrix& r = fit.factorized;
  // The norms in long double, whose range holds the squares of values near 1E308.
  long double normR2 = 0;
  long double normInverse2 = 0;
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i <= j; ++i) {
      normR2 += static_cast<long double>(r[j][i]) * r[j][i];
      normInverse2 += static_cast<long double>(fit.inverse[i][j]) * fit.inverse[i][j];
    }
  }
  // |b|^2 = |A a|^2 + |r|^2 at the least-squares solution, and |A a| = |R a|.
  long double normB2 = static_cast<long double>(fit.residualNorm) * fit.residualNorm;
  long double normA2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    long double row = 0;
    for (std::size_t j = i; j < n; ++j) row += static_cast<long double>(r[j][i]) * a[j];
    normB2 += row * row;
    normA2 += static_cast<long double>(a[i]) * a[i];
  }
  const auto normR = static_cast<double>(std::sqrt(normR2));
  const auto normInverse = static_cast<double>(std::sqrt(normInverse2));
  const auto normB = static_cast<double>(std::sqrt(normB2));
  const auto normA = static_cast<double>(std::sqrt(normA2));

  // The factorization's share; one step of refinement by the corrected semi-normal equations
  // takes it down by eta times the square of the condition number (when that is below 1).
  const double eta =
      static_cast<double>(n) * std::sqrt(static_cast<double>(std::max(fit.m, n))) * kUnitRoundoff;
  const double condition = normR * normInverse;
  double factorization = eta * (normB + normR * normA + condition * fit.residualNorm);
  if (refined) factorization *= std::min(1.0, eta * condition * condition);

  // The data's share: a change du of u moves row i by sqrt(w_i) times the sum over the columns
  // of a_j p_j u^(p_j - 1) du, p_j the power of column j (|u| <= 1); |R(0, 0)| is the norm of
  // the column of sqrt(w). Rounded weights move each row by a few units of rounding of its
  // residual, Ln Y or 1/Y by a unit of its value.
  const bool twoVariables = fit.form.variables.size() == 2;
  double rowChange = 0;
  for (std::size_t j = 1; j < n; ++j) {
    const std::size_t v = twoVariables ? j - 1 : 0;
    const double power = twoVariables ? 1 : static_cast<double>(j);
    rowChange += power * fit.uRoundings[v] * std::fabs(a[j]);
  }
  // The residuals in long double carry a rounding error of their own, a few units of the
  // terms of the model at each point, which the refinement cannot take back.
  double terms = 0;
  for (std::size_t j = 0; j < n; ++j) terms += std::fabs(a[j]);
  rowChange += static_cast<double>(n) * kLongUnitRoundoff * terms;
  double data = std::fabs(r[0][0]) * rowChange;
  if (fit.weightsRounded) data += 4 * kUnitRoundoff * fit.residualNorm;
  if (fit.form.dependent != DependentSpace::kY) data += 2 * kUnitRoundoff * normB;

  ErrorEstimate estimate;
  // The fitted values, a projection of b, move by at most the condition number times the
  // change of the matrix, however ill-determined the coefficients are.
  estimate.fittedValues = eta * condition * normB;
  for (std::size_t k = 0; k < n; ++k) {
    // a held in doubles, T a in long double, the result rounded to a double.
    long double mapping = 0;
    for (std::size_t p = k; p < n; ++p) mapping += std::fabs(fit.map[k][p] * a[p]);
    const double size = std::fabs(static_cast<double>(printed[k]));
    const double absolute =
        static_cast<double>(fit.sensitivities[k]) * (factorization + data) +
        static_cast<double>((kUnitRoundoff + static_cast<double>(n) * kLongUnitRoundoff) *
                            mapping) +
        kUnitRoundoff * size;
    // A coefficient of exactly 0 comes from data exactly on a curve of the form.
    estimate.relative[k] = size == 0 ? 0 : absolute / size;
  }
  return estimate;
}

bool RefinementCanMatter(const ErrorEstimate& estimate, const LongCoefficients& printed, int n,
                         double residualNorm) {
  if (!(estimate.fittedValues <= kResidualRefinementLimit * residualNorm)) return true;
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    const double relative = estimate.relative[k];
    if (!(relative <= kRelativeRefinementLimit)) return true;
    if (!(relative * std::fabs(static_cast<double>(printed[k])) <= kAbsoluteRefinementLimit)) {
      return true;
    }
  }
  return false;
}

}  // namespace korval
