#include "report/fit_json.h"

#include <charconv>
#include <cmath>
#include <span>
#include <string_view>

#include "fit/fit_statistics.h"
#include "fit/forms.h"

namespace korval {
namespace {

// The shortest round-trip text of a double; null for a value JSON cannot hold.
std::string Number(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The first `count` elements.
std::string NumberList(std::span<const double> values, int count) {
  std::string text = "[";
  for (const double value : values.first(static_cast<std::size_t>(count))) {
    if (text.size() > 1) text += ", ";
    text += Number(value);
  }
  return text + "]";
}

std::string_view IterationEndName(IterationEnd end) {
  switch (end) {
    case IterationEnd::kZeroSlope:
      return "zero-slope";
    case IterationEnd::kNoConvergence:
      return "no-convergence";
    case IterationEnd::kOverflow:
      return "overflow";
    case IterationEnd::kConverged:
      break;
  }
  return "converged";
}

class JsonObject {
 public:
  void Add(std::string_view name, std::string_view value) {
    text_ += first_ ? "{\n" : ",\n";
    first_ = false;
    text_ += "  \"";
    text_ += name;
    text_ += "\": ";
    text_ += value;
  }
  std::string Finish() { return text_ + "\n}\n"; }

 private:
  std::string text_;
  bool first_ = true;
};

}  // namespace

std::string FitResultJson(const FitResult& result, int count) {
  const int n = result.parameterCount;
  const bool linear = HasStatistics(*result.form);
  JsonObject json;
  json.Add("form", std::string("\"") + result.form->letter + "\"");
  json.Add("parameterCount", std::to_string(n));
  json.Add("count", std::to_string(count));
  json.Add("coefficients", NumberList(result.coefficients, n));
  if (linear) {
    json.Add("coefficientStdDevs", NumberList(result.coefficientStdDevs, n));
    json.Add("confidenceHalfWidths", NumberList(result.confidenceHalfWidths, n));
    json.Add("pointStdDev", Number(result.pointStdDev));
    json.Add("correlation", HasCorrelation(result) ? Number(result.correlation) : "null");
  }
  json.Add("residualSumOfSquares", Number(result.residualSumOfSquares));
  if (!linear) {
    json.Add("iterations", std::to_string(result.iterations));
    json.Add("iterationEnd",
             std::string("\"") + std::string(IterationEndName(result.iterationEnd)) + "\"");
  }
  json.Add("dependentValues", NumberList(result.dependentValues, count));
  json.Add("calculatedValues", NumberList(result.calculatedValues, count));
  json.Add("differences", NumberList(result.differences, count));
  return json.Finish();
}

}  // namespace korval
