#pragma once

#include <array>

#include "dataset/data_set.h"
#include "fit/fit_result.h"

namespace korval {

// The uncertainty of a finished fit as a script asks for it: the covariance of the coefficients
// under a chosen convention for the weights, R² and adjusted R², and predictions with their
// confidence and prediction half-widths. Computed from the data and what the fit gives (its
// coefficients, dependent values and differences); the report's own statistics
// (fit_statistics.h) are left as they are.
//
// Notation: N points, n coefficients, nu = N - n (1 when N = n, as the report's statistics);
// for each point its value z_i in the variable the fit minimises, its residual e_i (calculated
// minus z_i), its weight in the fit v_i, its factor u_i without the user's weight, and g_i the
// gradient of the model by the coefficients at the solution:
//   linear forms: z = Y, Ln Y or 1/Y (the dependent values); v = w; u = 1; g = the basis row.
//   form C, A e^(BX), which minimises sum w ((y - A e^(Bx)) / y)^2: z = Y; v = w / y^2;
//   u = 1 / y^2; g = (e^(Bx), A x e^(Bx)).
// M = sum v_i g_i g_i^T, the weighted normal matrix at the solution. It is formed and inverted
// in the fit's scaled variables (result.scaled), where it is well conditioned however far the
// points lie from X = 0, and carried to the printed coefficients by the Jacobian J of the
// mapping: the covariance C = J C' J^T. For the linear forms M' = R^T R, R the fit's own.

// How the size of the weights enters the coefficients' covariance, sigma^2 M^-1:
enum class WeightConvention {
  kClassic,   // sigma^2 = sum u e^2 / nu: the report's (unweighted residuals), so that weights
              // 100 times larger give standard deviations 10 times smaller
  kRelative,  // sigma^2 = sum v e^2 / nu: only the ratios of the weights count (scipy curve_fit
              // with absolute_sigma=False)
  kAbsolute,  // sigma^2 = 1: each weight is 1/variance of its point (absolute_sigma=True)
};

struct FitUncertainty {
  bool defined = false;      // false when M is singular: no covariance, no half-widths
  int degreesOfFreedom = 0;  // nu
  double unitVariance = 0;   // sigma^2: the variance of a point of weight 1
  double t = 0;              // StudentT95(nu), as the report uses
  // sigma^2 M^-1, of the printed coefficients and of the fit's coefficients in its scaled
  // variables (see ScaledModel).
  using Matrix = std::array<std::array<double, kMaxParameters>, kMaxParameters>;
  Matrix covariance{};
  Matrix scaledCovariance{};
  // sqrt(M^-1_jj) sigma and t times that; for the linear forms under kClassic, the report's.
  FitResult::Coefficients stdDevs{};
  FitResult::Coefficients halfWidths{};
  // R² = 1 - sum v e^2 / sum v (z - zbar)^2 with zbar = sum v z / sum v, and adjusted
  // R² = 1 - (1 - R²) (N - 1) / nu; NaN when all z are equal (no spread to explain).
  double rSquared = 0;
  double adjustedRSquared = 0;
};

FitUncertainty ComputeUncertainty(const DataSet& data, const FitResult& result,
                                  WeightConvention convention);

// The model at one X with its 95% half-widths: of the mean (confidence, t sqrt(g^T C g)) and of
// a new point of weight 1 (prediction, t sqrt(sigma^2 / v + g^T C g), v its weight in the fit),
// with C the covariance and g the model's gradient at X, both in the fit's scaled variables.
struct Prediction {
  double x = 0;
  double value = 0;  // in the fit's dependent variable: Y, Ln Y or 1/Y
  double confidenceHalfWidth = 0;
  double predictionHalfWidth = 0;
  // Back in Y: the model value and the bounds of both intervals, each bound transformed (e^ for
  // Ln Y; for 1/Y the reciprocals, NaN when the interval holds 0 and so bounds no Y).
  double y = 0;
  double confidenceLower = 0;
  double confidenceUpper = 0;
  double predictionLower = 0;
  double predictionUpper = 0;
};

Prediction Predict(const FitResult& result, const FitUncertainty& uncertainty, double x);

}  // namespace korval
