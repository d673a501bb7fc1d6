#pragma once

#include <array>
#include <cstddef>

#include "fit/fit_statistics.h"
#include "fit/forms.h"
#include "fit/householder_qr.h"
#include "fit/scaled_model.h"

namespace korval {

// How far a linear fit's printed coefficients can be from the exact least-squares values of
// the data because of rounding, estimated from first-order perturbation theory for the scaled
// problem min |b - A a| (A the weighted design matrix, b the weighted Y', r the residual):
//   dc = T A+ (db - dA a) + T (A^T A)^-1 dA^T r,
// where |row k of T A+| = |row k of T R^-1| = g_k (the sensitivity of coefficient k) and
// |row k of T (A^T A)^-1| <= g_k |R^-1|. Two sources of dA and db:
// - the factorization: Householder QR is backward stable, |dA| <= eta |A|, |db| <= eta |b|,
//   eta = n sqrt(m) units of rounding (rounding errors add up like a random walk; the worst
//   case would have m n); one step of refinement by the corrected semi-normal equations takes
//   this share down by eta k^2, k = |R| |R^-1|, when that is below 1;
// - the data as the fit holds them: u rounded once (by as much as it was, see Centring), Ln Y
//   or 1/Y rounded, the square roots of unequal weights, the residuals in long double; the
//   refinement sees the same data and does not take these back.
// Last, the mapping: a held in doubles, T a in long double, rounded to a double.
// The estimate is for the coefficients only: the standard deviations come from R alone.

// The printed coefficients c = T a, in long double.
using LongCoefficients = std::array<long double, kMaxParameters>;
LongCoefficients PrintedCoefficients(const PrintedMap& map,
                                     const std::array<double, kMaxParameters>& a, int n);

// Everything of a solved fit that the estimate reads.
struct SolvedFit {
  const Form& form;
  const DesignMatrix& factorized;  // R
  const ScaledModel& model;        // the centres, scales and coefficients a
  const PrintedMap& map;
  const SquareMatrix& inverse;  // R^-1
  const Sensitivities& sensitivities;
  std::size_t m;
  std::size_t n;
  double residualNorm;  // of the weighted residuals, from the pass in long double
  const std::array<double, 2>& uRoundings;  // of the variables (Centring)
  bool weightsRounded;                      // some sqrt(w / max w) is not exactly 1
};

// An upper estimate of the relative error of each printed coefficient (0 for a coefficient of
// exactly 0, which only data exactly on a curve of the form give), and of the error of the
// weighted fitted values, `refined` telling whether the solution was refined once.
struct ErrorEstimate {
  std::array<double, kMaxParameters> relative{};
  double fittedValues = 0;
};
ErrorEstimate EstimateErrors(const SolvedFit& fit, const LongCoefficients& printed, bool refined);

// Whether refining the first solution could change a digit the report prints: the estimated
// error of a coefficient is not below 1E-10 of it (ten digits, twice what the scientific
// notation prints) or not below 1E-7 (a hundredth of the decimal notation's last decimal), or
// that of the fitted values is not below 1E-8 of the residuals (whose sum of squares it moves
// by its square).
bool RefinementCanMatter(const ErrorEstimate& estimate, const LongCoefficients& printed, int n,
                         double residualNorm);

}  // namespace korval
