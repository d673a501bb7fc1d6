#include "fit/scaled_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fit/pairs.h"

namespace korval {
namespace {

// The power of 2 above `largest` and at most twice it: largest = f 2^e with 0.5 <= f < 1 gives
// 2^e. 1 for 0, infinity for infinity.
double PowerOfTwoAtLeast(double largest) {
  if (!(largest > 0)) return 1;
  if (std::isinf(largest)) return largest;
  int exponent = 0;
  std::frexp(largest, &exponent);
  return std::ldexp(1.0, exponent);
}

// The weighted mean of the variable over the points, in long double for its range; 0 when
// every weight is 0.
double WeightedMean(Variable variable, const DataSet::Values& x, const DataSet::Values& weight,
                    std::size_t points) {
  long double sumWeights = 0;
  long double sumWeighted = 0;
  for (std::size_t i = 0; i < points; ++i) {
    sumWeights += weight[i];
    sumWeighted += weight[i] * VariableValue(variable, x[i]);
  }
  return sumWeights > 0 ? static_cast<double>(sumWeighted / sumWeights) : 0;
}

// The same for X itself, two points at a time in double, unless the sums go beyond its range.
double WeightedMeanOfX(const DataSet::Values& x, const DataSet::Values& weight,
                       std::size_t points) {
  Pair sumWeights = {0, 0};
  Pair sumWeighted = {0, 0};
  std::size_t i = 0;
  for (; i + 1 < points; i += 2) {
    const Pair w = LoadPair(&weight[i]);
    sumWeights += w;
    sumWeighted += w * LoadPair(&x[i]);
  }
  double totalWeight = sumWeights[0] + sumWeights[1];
  double totalWeighted = sumWeighted[0] + sumWeighted[1];
  if (i < points) {
    totalWeight += weight[i];
    totalWeighted += weight[i] * x[i];
  }
  if (!std::isfinite(totalWeight) || !std::isfinite(totalWeighted)) {
    return WeightedMean(Variable::kX, x, weight, points);
  }
  return totalWeight > 0 ? totalWeighted / totalWeight : 0;
}

Pair Larger(Pair a, Pair b) {
  return a > b ? a : b;
}

Pair Smaller(Pair a, Pair b) {
  return a < b ? a : b;
}

// What centring the points found: the largest distance from the centre, and the largest
// error of a distance as it was rounded to a double.
struct Spread {
  double distance = 0;
  double rounding = 0;
};

// u = X - centre, two points at a time, each with its rounding error exactly (Knuth's two-sum
// of X and -centre).
Spread CentreX(const DataSet::Values& x, double centre, std::size_t points, DataSet::Values& u) {
  const Pair c = BothOf(centre);
  Pair largest = {0, 0};
  Pair smallest = {0, 0};
  Pair largestRounding = {0, 0};
  Pair smallestRounding = {0, 0};
  std::size_t i = 0;
  for (; i + 1 < points; i += 2) {
    const Pair xi = LoadPair(&x[i]);
    const Pair distance = xi - c;
    StorePair(&u[i], distance);
    largest = Larger(largest, distance);
    smallest = Smaller(smallest, distance);
    const Pair xPart = distance + c;
    const Pair centrePart = distance - xPart;
    const Pair rounding = (xi - xPart) - (c + centrePart);
    largestRounding = Larger(largestRounding, rounding);
    smallestRounding = Smaller(smallestRounding, rounding);
  }
  largest = Larger(largest, -smallest);
  largestRounding = Larger(largestRounding, -smallestRounding);
  Spread spread{std::max(largest[0], largest[1]), std::max(largestRounding[0], largestRounding[1])};
  if (i < points) {
    u[i] = x[i] - centre;
    const long double exact = static_cast<long double>(x[i]) - centre;
    spread.distance = std::max(spread.distance, std::fabs(u[i]));
    spread.rounding = std::max(spread.rounding, static_cast<double>(std::fabs(exact - u[i])));
  }
  return spread;
}

// u = t - centre for a variable other than X: t in long double (with its own rounding of a
// unit of it), the difference rounded once.
Spread CentreVariable(Variable variable, const DataSet::Values& x, double centre,
                      std::size_t points, DataSet::Values& u) {
  Spread spread;
  for (std::size_t i = 0; i < points; ++i) {
    const long double t = VariableValue(variable, x[i]);
    const long double distance = t - centre;
    u[i] = static_cast<double>(distance);
    spread.distance = std::max(spread.distance, std::fabs(u[i]));
    const long double rounding =
        std::fabs(distance - u[i]) + std::fabs(t) * std::numeric_limits<long double>::epsilon();
    spread.rounding = std::max(spread.rounding, static_cast<double>(rounding));
  }
  return spread;
}

}  // namespace

Centring ScaleVariable(Variable variable, const DataSet::Values& x, const DataSet::Values& weight,
                       int count, DataSet::Values& u) {
  const auto points = static_cast<std::size_t>(count);
  Centring centring;
  Spread spread;
  if (variable == Variable::kX) {
    centring.centre = WeightedMeanOfX(x, weight, points);
    spread = CentreX(x, centring.centre, points, u);
  } else {
    centring.centre = WeightedMean(variable, x, weight, points);
    spread = CentreVariable(variable, x, centring.centre, points, u);
  }
  // The division by a power of 2 adds no rounding, nor does the multiplication by its
  // reciprocal unless that is beyond a double (a scale below 2^-1023).
  centring.scale = PowerOfTwoAtLeast(spread.distance);
  centring.rounding = spread.rounding / centring.scale;
  const double reciprocal = 1 / centring.scale;
  if (!std::isfinite(reciprocal)) {
    for (std::size_t i = 0; i < points; ++i) u[i] /= centring.scale;
    return centring;
  }
  std::size_t i = 0;
  for (; i + 1 < points; i += 2) StorePair(&u[i], LoadPair(&u[i]) * BothOf(reciprocal));
  if (i < points) u[i] *= reciprocal;
  return centring;
}

void BuildPrintedMap(const Form& form, const ScaledModel& scaled, int parameterCount,
                     PrintedMap& map) {
  const auto n = static_cast<std::size_t>(parameterCount);
  if (form.variables.size() == 2) {
    map[0][0] = 1;
    for (std::size_t j = 1; j < n; ++j) {
      const long double scale = scaled.scales[j - 1];
      map[0][j] = -scaled.centres[j - 1] / scale;
      map[j][j] = 1 / scale;
      for (std::size_t q = 1; q < j; ++q) map[q][j] = 0;
    }
    return;
  }
  // Column p from column p - 1, as (t - c)^p / s^p = (t - c)^(p - 1) / s^(p - 1) (t - c) / s:
  // T(q, p) = (T(q - 1, p - 1) - c T(q, p - 1)) / s, in long double (1/s is exact).
  const long double centre = scaled.centres[0];
  const long double reciprocalScale = 1 / static_cast<long double>(scaled.scales[0]);
  std::array<long double, kMaxParameters> column{};
  column[0] = 1;
  map[0][0] = 1;
  for (std::size_t p = 1; p < n; ++p) {
    for (std::size_t q = p; q > 0; --q) {
      column[q] = (column[q - 1] - centre * column[q]) * reciprocalScale;
    }
    column[0] *= -centre * reciprocalScale;
    for (std::size_t q = 0; q <= p; ++q) map[q][p] = column[q];
  }
}

long double ScaledLinearValue(const ScaledModel& scaled, int parameterCount, int variableCount,
                              long double u1, long double u2) {
  const auto& a = scaled.coefficients;
  if (variableCount == 2) return a[0] + a[1] * u1 + a[2] * u2;
  long double value = a[static_cast<std::size_t>(parameterCount - 1)];
  for (auto j = static_cast<std::size_t>(parameterCount - 1); j-- > 0;) value = value * u1 + a[j];
  return value;
}

std::array<long double, 2> ScaledVariablesAt(const FitResult& result, double x) {
  const Form& form = *result.form;
  const ScaledModel& scaled = result.scaled;
  std::array<long double, 2> u{};
  const std::size_t variables = form.method == FitMethod::kExponential ? 1 : form.variables.size();
  for (std::size_t v = 0; v < variables; ++v) {
    const Variable variable = form.variables.empty() ? Variable::kX : form.variables[v];
    u[v] = (VariableValue(variable, x) - scaled.centres[v]) / scaled.scales[v];
  }
  return u;
}

double ModelValue(const FitResult& result, double x) {
  const ScaledModel& scaled = result.scaled;
  const std::array<long double, 2> u = ScaledVariablesAt(result, x);
  if (result.form->method == FitMethod::kExponential) {
    return static_cast<double>(scaled.coefficients[0] * std::exp(scaled.coefficients[1] * u[0]));
  }
  return static_cast<double>(ScaledLinearValue(
      scaled, result.parameterCount, static_cast<int>(result.form->variables.size()), u[0], u[1]));
}

}  // namespace korval
