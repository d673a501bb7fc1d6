#include "fit/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fit/fit_statistics.h"
#include "fit/forms.h"
#include "fit/scaled_model.h"

namespace korval {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

using Vector = std::array<double, kMaxParameters>;
using Matrix = FitUncertainty::Matrix;

// One point as the fit saw it (see uncertainty.h).
struct FitPoint {
  double z = 0;  // its value in the minimised variable
  double e = 0;  // its residual
  double v = 0;  // its weight in the fit
  double u = 0;  // the same without the user's weight
};

bool Exponential(const FitResult& result) {
  return result.form->method == FitMethod::kExponential;
}

// The model's gradient at x by the fit's coefficients in its scaled variables: 1 and the powers
// of u (one variable) or 1, u1, u2; for the exponential fit A' e^(B'u), by A' and B'.
Vector ScaledGradient(const FitResult& result, double x) {
  const std::array<long double, 2> u = ScaledVariablesAt(result, x);
  const auto& a = result.scaled.coefficients;
  Vector g{};
  if (Exponential(result)) {
    const long double growth = std::exp(a[1] * u[0]);
    g[0] = static_cast<double>(growth);
    g[1] = static_cast<double>(a[0] * u[0] * growth);
  } else if (result.form->variables.size() == 2) {
    g = {1, static_cast<double>(u[0]), static_cast<double>(u[1])};
  } else {
    long double power = 1;
    for (std::size_t j = 0; j < static_cast<std::size_t>(result.parameterCount); ++j) {
      g[j] = static_cast<double>(power);
      power *= u[0];
    }
  }
  return g;
}

FitPoint PointOf(const DataSet& data, const FitResult& result, std::size_t i) {
  FitPoint point;
  point.z = result.dependentValues[i];
  point.e = result.differences[i];
  point.u = Exponential(result) ? 1 / (point.z * point.z) : 1;
  point.v = data.weight[i] * point.u;
  return point;
}

// g^T C g for the n coefficients.
double QuadraticForm(const Matrix& c, const Vector& g, int n) {
  long double sum = 0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
      sum += static_cast<long double>(g[j]) * c[j][k] * g[k];
    }
  }
  return static_cast<double>(sum);
}

void ComputeRSquared(const DataSet& data, const FitResult& result, FitUncertainty& u) {
  double sumV = 0;
  double sumVZ = 0;
  double residual = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(data.count); ++i) {
    const FitPoint p = PointOf(data, result, i);
    sumV += p.v;
    sumVZ += p.v * p.z;
    residual += p.v * p.e * p.e;
  }
  const double mean = sumVZ / sumV;
  double spread = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(data.count); ++i) {
    const FitPoint p = PointOf(data, result, i);
    spread += p.v * (p.z - mean) * (p.z - mean);
  }
  if (!(spread > 0) || !std::isfinite(spread)) {
    u.rSquared = u.adjustedRSquared = kNoValue;
    return;
  }
  u.rSquared = 1 - residual / spread;
  u.adjustedRSquared = 1 - (1 - u.rSquared) * (data.count - 1) / u.degreesOfFreedom;
}

// M'^-1 in the scaled coefficients: for a linear fit from its R (covarianceFactor times its
// transpose); for the exponential fit the inverse of the 2 x 2 sum over the points. False when
// M' is singular.
bool ScaledInverse(const DataSet& data, const FitResult& result, Matrix& inverse) {
  const auto n = static_cast<std::size_t>(result.parameterCount);
  if (!Exponential(result)) {
    const auto& factor = result.scaled.covarianceFactor;
    for (std::size_t j = 0; j < n; ++j) {
      for (std::size_t k = 0; k < n; ++k) {
        long double sum = 0;
        for (std::size_t l = std::max(j, k); l < n; ++l) {
          sum += static_cast<long double>(factor[j][l]) * factor[k][l];
        }
        inverse[j][k] = static_cast<double>(sum);
      }
    }
    return true;
  }
  long double m00 = 0;
  long double m01 = 0;
  long double m11 = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(data.count); ++i) {
    const double v = PointOf(data, result, i).v;
    const Vector g = ScaledGradient(result, data.x[i]);
    m00 += v * g[0] * g[0];
    m01 += v * g[0] * g[1];
    m11 += v * g[1] * g[1];
  }
  const long double determinant = m00 * m11 - m01 * m01;
  if (!(determinant > 0) || !std::isfinite(determinant)) return false;
  inverse[0][0] = static_cast<double>(m11 / determinant);
  inverse[0][1] = inverse[1][0] = static_cast<double>(-m01 / determinant);
  inverse[1][1] = static_cast<double>(m00 / determinant);
  return true;
}

// J, the derivatives of the printed coefficients by the scaled ones: T for a linear fit; for
// the exponential fit, A = A' e^(-B'c/s) and B = B'/s.
void PrintedJacobian(const FitResult& result, Matrix& jacobian) {
  const ScaledModel& scaled = result.scaled;
  if (Exponential(result)) {
    const long double s = scaled.scales[0];
    const long double shift = std::exp(-scaled.coefficients[1] * scaled.centres[0] / s);
    jacobian[0][0] = static_cast<double>(shift);
    jacobian[0][1] = static_cast<double>(-scaled.coefficients[0] * (scaled.centres[0] / s) * shift);
    jacobian[1][1] = static_cast<double>(1 / s);
    return;
  }
  PrintedMap map{};
  BuildPrintedMap(*result.form, scaled, result.parameterCount, map);
  const auto n = static_cast<std::size_t>(result.parameterCount);
  for (std::size_t q = 0; q < n; ++q) {
    for (std::size_t p = q; p < n; ++p) jacobian[q][p] = static_cast<double>(map[q][p]);
  }
}

}  // namespace

FitUncertainty ComputeUncertainty(const DataSet& data, const FitResult& result,
                                  WeightConvention convention) {
  FitUncertainty u;
  const int n = result.parameterCount;
  const auto size = static_cast<std::size_t>(n);
  u.degreesOfFreedom = data.count > n ? data.count - n : 1;
  u.t = StudentT95(u.degreesOfFreedom);
  ComputeRSquared(data, result, u);

  double sumUE2 = 0;
  double sumVE2 = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(data.count); ++i) {
    const FitPoint p = PointOf(data, result, i);
    sumUE2 += p.u * p.e * p.e;
    sumVE2 += p.v * p.e * p.e;
  }
  switch (convention) {
    case WeightConvention::kClassic:
      u.unitVariance = sumUE2 / u.degreesOfFreedom;
      break;
    case WeightConvention::kRelative:
      u.unitVariance = sumVE2 / u.degreesOfFreedom;
      break;
    case WeightConvention::kAbsolute:
      u.unitVariance = 1;
      break;
  }

  Matrix inverse{};
  u.defined = ScaledInverse(data, result, inverse);
  if (!u.defined) {
    u.stdDevs.fill(kNoValue);
    u.halfWidths.fill(kNoValue);
    return u;
  }
  Matrix jacobian{};
  PrintedJacobian(result, jacobian);
  for (std::size_t j = 0; j < size; ++j) {
    for (std::size_t k = 0; k < size; ++k) {
      u.scaledCovariance[j][k] = u.unitVariance * inverse[j][k];
    }
  }
  // J C' J^T, in long double: the printed coefficients of points far from X = 0 are large
  // numbers that nearly cancel.
  for (std::size_t j = 0; j < size; ++j) {
    for (std::size_t k = 0; k < size; ++k) {
      long double sum = 0;
      for (std::size_t p = 0; p < size; ++p) {
        for (std::size_t q = 0; q < size; ++q) {
          sum +=
              static_cast<long double>(jacobian[j][p]) * u.scaledCovariance[p][q] * jacobian[k][q];
        }
      }
      u.covariance[j][k] = static_cast<double>(sum);
    }
    u.stdDevs[j] = std::sqrt(u.covariance[j][j]);
    u.halfWidths[j] = u.stdDevs[j] * u.t;
  }
  if (convention == WeightConvention::kClassic && !Exponential(result)) {
    u.stdDevs = result.coefficientStdDevs;
    u.halfWidths = result.confidenceHalfWidths;
  }
  return u;
}

Prediction Predict(const FitResult& result, const FitUncertainty& uncertainty, double x) {
  Prediction p;
  p.x = x;
  const Form& form = *result.form;
  p.value = ModelValue(result, x);
  if (uncertainty.defined) {
    const double meanVariance = QuadraticForm(uncertainty.scaledCovariance,
                                              ScaledGradient(result, x), result.parameterCount);
    // A new point of weight 1 weighs 1 / y^2 in the exponential fit.
    const double weight = Exponential(result) ? 1 / (p.value * p.value) : 1;
    p.confidenceHalfWidth = uncertainty.t * std::sqrt(meanVariance);
    p.predictionHalfWidth =
        uncertainty.t * std::sqrt(uncertainty.unitVariance / weight + meanVariance);
  } else {
    p.confidenceHalfWidth = p.predictionHalfWidth = kNoValue;
  }

  const auto toY = [&](double value) {
    switch (form.dependent) {
      case DependentSpace::kLnY:
        return std::exp(value);
      case DependentSpace::kReciprocalY:
        return 1 / value;
      case DependentSpace::kY:
        break;
    }
    return value;
  };
  // e^ and 1/v keep or reverse the order of the bounds; 1/v bounds nothing across 0.
  const auto bounds = [&](double halfWidth, double& lower, double& upper) {
    const double low = p.value - halfWidth;
    const double high = p.value + halfWidth;
    if (form.dependent == DependentSpace::kReciprocalY) {
      const bool holdsZero = !(low > 0 || high < 0);
      lower = holdsZero ? kNoValue : toY(high);
      upper = holdsZero ? kNoValue : toY(low);
    } else {
      lower = toY(low);
      upper = toY(high);
    }
  };
  p.y = toY(p.value);
  bounds(p.confidenceHalfWidth, p.confidenceLower, p.confidenceUpper);
  bounds(p.predictionHalfWidth, p.predictionLower, p.predictionUpper);
  return p;
}

}  // namespace korval
