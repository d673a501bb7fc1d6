#include "fit/uncertainty.h"

#include <cmath>
#include <limits>

#include "fit/fit_statistics.h"
#include "fit/forms.h"

namespace korval {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// One point as the fit saw it (see uncertainty.h).
struct FitPoint {
  double z = 0;         // its value in the minimised variable
  double e = 0;         // its residual
  double v = 0;         // its weight in the fit
  double u = 0;         // the same without the user's weight
  ParameterVector g{};  // the model's gradient by the coefficients
};

bool Exponential(const FitResult& result) {
  return result.form->method == FitMethod::kExponential;
}

// The model's gradient at x by the coefficients.
ParameterVector Gradient(const FitResult& result, double x) {
  ParameterVector g{};
  const Form& form = *result.form;
  if (Exponential(result)) {
    const double growth = std::exp(result.coefficients[1] * x);
    g[0] = growth;
    g[1] = result.coefficients[0] * x * growth;
  } else {
    BasisRow row{};
    form.basis(x, result.parameterCount, row);
    for (std::size_t j = 0; j < static_cast<std::size_t>(result.parameterCount); ++j) g[j] = row[j];
  }
  return g;
}

FitPoint PointOf(const DataSet& data, const FitResult& result, std::size_t i) {
  FitPoint point;
  point.z = result.dependentValues[i];
  point.e = result.differences[i];
  point.g = Gradient(result, data.x[i]);
  point.u = Exponential(result) ? 1 / (point.z * point.z) : 1;
  point.v = data.weight[i] * point.u;
  return point;
}

// g^T C g for the n coefficients.
double QuadraticForm(const ParameterMatrix& c, const ParameterVector& g, int n) {
  double sum = 0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) sum += g[j] * c[j][k] * g[k];
  }
  return sum;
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

}  // namespace

FitUncertainty ComputeUncertainty(const DataSet& data, const FitResult& result,
                                  WeightConvention convention) {
  FitUncertainty u;
  const int n = result.parameterCount;
  const auto size = static_cast<std::size_t>(n);
  u.degreesOfFreedom = data.count > n ? data.count - n : 1;
  u.t = StudentT95(u.degreesOfFreedom);
  ComputeRSquared(data, result, u);

  ParameterMatrix normal{};
  double sumUE2 = 0;
  double sumVE2 = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(data.count); ++i) {
    const FitPoint p = PointOf(data, result, i);
    for (std::size_t j = 0; j < size; ++j) {
      for (std::size_t k = 0; k < size; ++k) normal[j][k] += p.v * p.g[j] * p.g[k];
    }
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

  ParameterMatrix inverse{};
  const ParameterVector none{};
  ParameterVector solution{};
  u.defined = SolveLinearSystem(normal, inverse, none, solution, n) == SolveStatus::kSolved;
  if (!u.defined) {
    u.stdDevs.fill(kNoValue);
    u.halfWidths.fill(kNoValue);
    return u;
  }
  const double sigma = std::sqrt(u.unitVariance);
  for (std::size_t j = 0; j < size; ++j) {
    for (std::size_t k = 0; k < size; ++k) u.covariance[j][k] = u.unitVariance * inverse[j][k];
    u.stdDevs[j] = std::sqrt(inverse[j][j]) * sigma;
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
  p.value = ModelValue(form, result.parameterCount, result.coefficients, x);
  if (uncertainty.defined) {
    const double meanVariance =
        QuadraticForm(uncertainty.covariance, Gradient(result, x), result.parameterCount);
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
