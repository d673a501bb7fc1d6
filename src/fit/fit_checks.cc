#include "fit/fit_checks.h"

#include <cmath>

#include "fit/forms.h"

namespace korval {
namespace {

constexpr std::size_t At(int index) {
  return static_cast<std::size_t>(index);
}

// The condition of the form's domain that point (x, y) breaks first, or an empty text.
std::string_view BrokenCondition(char form, double x, double y) {
  const bool logOfY = form == 'C' || form == 'D' || form == 'E' || form == 'F';
  const bool reciprocalOfX = form == 'E' || form == 'F' || form == 'H' || form == 'I';
  const bool logOfX = form == 'F' || form == 'J';
  if (logOfY && !(y > 0)) return "Y MUST BE GREATER THAN 0.";
  if (form == 'G' && y == 0) return "Y MUST NOT BE 0.";
  if (logOfX && !(x > 0)) return "X MUST BE GREATER THAN 0.";
  if (reciprocalOfX && x == 0) return "X MUST NOT BE 0.";
  return {};
}

}  // namespace

std::optional<DataRefusal> CheckFitData(const DataSet& data, char form, int parameterCount) {
  const int count = data.count;
  const int needed = form == 'B' ? parameterCount : FixedParameterCount(form);
  if (count < needed) {
    return TooFewPoints{needed, count};
  }
  for (int i = 1; i <= count; ++i) {
    const double x = data.x[At(i)];
    const double y = data.y[At(i)];
    const std::string_view broken = BrokenCondition(form, x, y);
    if (broken.empty()) continue;
    return PointOutsideDomain{i, x, y, broken};
  }
  if (form == 'C') {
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
