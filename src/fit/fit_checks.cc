/*
 * Refuses data a form cannot fit before the fit starts, returning the first problem found: too few
 * points, then per point a broken domain condition or a negative weight, then for the exponential
 * method X values all equal or too close.
 */
#include "fit/fit_checks.h"

#include <cmath>

namespace korval {

std::optional<DataRefusal> CheckFitData(const DataSet& data, const Form& form, int parameterCount) {
  const int count = data.count;
  const int needed = ParameterCountOf(form, parameterCount);
  if (count < needed) {
    return TooFewPoints{needed, count};
  }
  const auto points = static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < points; ++i) {
    const double x = data.x[i];
    const double y = data.y[i];
    const std::string_view broken = BrokenCondition(form.domain, x, y);
    if (!broken.empty()) return PointOutsideDomain{i, x, y, broken};
    if (data.weight[i] < 0) return NegativeWeight{i, x, y, data.weight[i]};
  }
  if (form.method == FitMethod::kExponential) {
    bool allEqual = true;
    double sx = 0;
    double sxx = 0;
    for (std::size_t i = 0; i < points; ++i) {
      const double x = data.x[i];
      if (x != data.x[0]) allEqual = false;
      sx += x;
      sxx += x * x;
    }
    if (allEqual) return AllXEqual{data.x[0]};
    // The starting slope divides by this spread of the X values (one that overflows is the
    // fit's to report).
    const double spread = sxx - sx * sx / count;
    // Rounding can make the spread 0 or negative for distinct but nearly equal large X, while a
    // non-finite spread passes on; for X = 1, 3 it is 10 - 16/2 = 2.
    if (std::isfinite(spread) && spread <= 0) {
      return XTooClose{};
    }
  }
  return std::nullopt;
}

}  // namespace korval
