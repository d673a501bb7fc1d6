#include "fit/fit_checks.h"

#include <cmath>

namespace korval {
namespace {

constexpr std::size_t At(int index) {
  return static_cast<std::size_t>(index);
}

}  // namespace

std::optional<DataRefusal> CheckFitData(const DataSet& data, const Form& form, int parameterCount) {
  const int count = data.count;
  const int needed = ParameterCountOf(form, parameterCount);
  if (count < needed) {
    return TooFewPoints{needed, count};
  }
  for (int i = 1; i <= count; ++i) {
    const double x = data.x[At(i)];
    const double y = data.y[At(i)];
    const std::string_view broken = BrokenCondition(form.domain, x, y);
    if (broken.empty()) continue;
    return PointOutsideDomain{i, x, y, broken};
  }
  if (form.method == FitMethod::kExponential) {
    bool allEqual = true;
    double sx = 0;
    double sxx = 0;
    for (int i = 1; i <= count; ++i) {
      const double x = data.x[At(i)];
      if (x != data.x[1]) allEqual = false;
      sx += x;
      sxx += x * x;
    }
    if (allEqual) return AllXEqual{data.x[1]};
    // The starting slope divides by this spread of the X values (one that overflows is the
    // fit's to report).
    const double spread = sxx - sx * sx / count;
    if (std::isfinite(spread) && spread <= 0) {
      return XTooClose{};
    }
  }
  return std::nullopt;
}

}  // namespace korval
