#include "fit/fit_checks.h"

#include <cmath>
#include <string_view>

#include "fit/forms.h"
#include "ui/number_format.h"

namespace korval {
namespace {

constexpr std::size_t At(int index) {
  return static_cast<std::size_t>(index);
}

// A number as the report's scientific form writes it, without the blank of a positive sign.
std::string Shown(double value) {
  std::string text = FormatScientific(value, 13);
  return text.front() == ' ' ? text.substr(1) : text;
}

std::string Points(int count) {
  if (count == 0) return "NO POINTS";
  return FormatInteger(count) + (count == 1 ? " POINT" : " POINTS");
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

std::optional<FitRefusal> CheckFitData(const DataSet& data, char form, int parameterCount) {
  const int count = data.count;
  const int needed = form == 'B' ? parameterCount : FixedParameterCount(form);
  if (count < needed) {
    return FitRefusal{{"THIS FUNCTIONAL FORM HAS " + FormatInteger(needed) +
                           " COEFFICIENTS, BUT THE DATA SET HAS " + Points(count) + ".",
                       "A FIT TO IT NEEDS AT LEAST " + FormatInteger(needed) + " POINTS."}};
  }
  for (int i = 1; i <= count; ++i) {
    const double x = data.x[At(i)];
    const double y = data.y[At(i)];
    const std::string_view broken = BrokenCondition(form, x, y);
    if (broken.empty()) continue;
    return FitRefusal{{"POINT " + FormatInteger(i) + " (X = " + Shown(x) + ", Y = " + Shown(y) +
                           ") IS OUTSIDE THE DOMAIN",
                       "OF THIS FUNCTIONAL FORM: " + std::string(broken)}};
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
    if (allEqual) {
      return FitRefusal{{"ALL POINTS HAVE THE SAME VALUE OF X (" + Shown(data.x[1]) + ").",
                         "AN EXPONENTIAL FIT NEEDS AT LEAST TWO DIFFERENT VALUES OF X."}};
    }
    // The starting slope divides by this spread of the X values (one that overflows is the
    // fit's to report).
    const double spread = sxx - sx * sx / count;
    if (std::isfinite(spread) && spread <= 0) {
      return FitRefusal{
          {"THE VALUES OF X DIFFER TOO LITTLE, FOR THEIR SIZE, TO START AN", "EXPONENTIAL FIT."}};
    }
  }
  return std::nullopt;
}

std::optional<FitRefusal> CheckFitResult(const FitResult& result, int count) {
  const int n = result.parameterCount;
  const bool linear = result.form != 'C';
  bool finite = !result.overflow && std::isfinite(result.residualSumOfSquares);
  for (int j = 1; j <= n; ++j) {
    finite = finite && std::isfinite(result.coefficients[At(j)]);
    if (linear) {
      finite = finite && std::isfinite(result.coefficientStdDevs[At(j)]) &&
               std::isfinite(result.confidenceHalfWidths[At(j)]);
    }
  }
  if (linear) {
    finite = finite && std::isfinite(result.pointStdDev) && !std::isinf(result.correlation);
  }
  for (int i = 1; i <= count; ++i) {
    finite = finite && std::isfinite(result.dependentValues[At(i)]) &&
             std::isfinite(result.calculatedValues[At(i)]) &&
             std::isfinite(result.differences[At(i)]);
  }
  if (finite) return std::nullopt;
  return FitRefusal{{"THE FIT COULD NOT BE COMPLETED: A NUMBER TOO LARGE FOR THE PROGRAM",
                     "(> 1.7E+308) AROSE."}};
}

}  // namespace korval
