/*
 * Turns a finished fit, or a refused data file, into one JSON object. JsonWriter collects the
 * outer object's fields in the order they are added, and the chosen layout sets every separator.
 * Number and String format single values, and NumberList, InlineObject, CovarianceList and
 * PredictionList build the bracketed values nested inside. FitResultJson adds its fields in a
 * fixed order, with some present only for linear forms and others only for iterated ones.
 * RefusalJson always writes the one-line layout.
 */
#include "report/fit_json.h"

#include <cmath>
#include <cstdio>

#include "fit/forms.h"
#include "ui/characters.h"
#include "ui/number_format.h"

namespace korval {
namespace {

// The shortest round-trip text of a double; null for a value JSON cannot hold.
std::string Number(double value) {
  // Infinities and NaN become null, because JSON has no text for them.
  return std::isfinite(value) ? FormatShortest(value) : "null";
}

// A JSON string of `text`, read as UTF-8 (a byte that is not valid UTF-8 stands for the Latin-1
// character of its value).
std::string String(std::string_view text) {
  std::string json = "\"";
  // Quote and backslash get a backslash, and a control character below 0x20 gets six characters: a
  // tab (9) becomes backslash, u, 0009. Every other character is re-encoded as UTF-8, so a stray
  // Latin-1 byte comes out as a two-byte sequence.
  ForEachCharacter(text, [&](char32_t c) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      json += escaped;
    } else {
      json += EncodeUtf8(c);
    }
  });
  return json + "\"";
}

std::string_view IterationEndName(IterationEnd end) {
  // kConverged, and any value not listed, gives "converged".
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

std::string_view ConventionName(WeightConvention convention) {
  // kClassic, and any value not listed, gives "classic".
  switch (convention) {
    case WeightConvention::kRelative:
      return "relative";
    case WeightConvention::kAbsolute:
      return "absolute";
    case WeightConvention::kClassic:
      break;
  }
  return "classic";
}

// Writes JSON in one of the two layouts: the fields of the outer object one per line, or
// everything on one line without blanks; inner lists and objects always on the line.
class JsonWriter {
 public:
  explicit JsonWriter(JsonLayout layout) : indented_(layout == JsonLayout::kIndented) {}

  std::string_view Separator() const { return indented_ ? ", " : ","; }

  // A list of the first `count` numbers.
  std::string NumberList(std::span<const double> values, int count) const {
    std::string text = "[";
    // Reads exactly count values from the start of values. A count of 0 gives [].
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
      if (i > 0) text += Separator();
      text += Number(values[i]);
    }
    return text + "]";
  }

  // An object on one line from its fields' names and values.
  std::string InlineObject(
      std::initializer_list<std::pair<std::string_view, std::string>> fields) const {
    std::string text = "{";
    for (const auto& [name, value] : fields) {
      // The text is still just "{" before the first field, so no separator is put there.
      if (text.size() > 1) text += Separator();
      text += "\"";
      text += name;
      text += indented_ ? "\": " : "\":";
      text += value;
    }
    return text + "}";
  }

  // A field of the outer object.
  void Add(std::string_view name, std::string_view value) {
    // The first field opens the object and later fields are preceded by a comma. In the indented
    // layout each field starts a new line with two blanks. Every caller adds schema first.
    text_ += text_.empty() ? "{" : ",";
    if (indented_) text_ += "\n  ";
    text_ += "\"";
    text_ += name;
    text_ += indented_ ? "\": " : "\":";
    text_ += value;
  }

  std::string Finish() { return text_ + (indented_ ? "\n}\n" : "}\n"); }

 private:
  bool indented_;
  std::string text_;
};

// An n-by-n list of rows. When the uncertainty is undefined, each row is null, so n = 2 gives
// [null, null] in the one-line layout.
std::string CovarianceList(const JsonWriter& json, const FitUncertainty& uncertainty, int n) {
  std::string text = "[";
  for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
    if (j > 0) text += json.Separator();
    if (uncertainty.defined) {
      text += json.NumberList(uncertainty.covariance[j], n);
    } else {
      text += "null";
    }
  }
  return text + "]";
}

std::string PredictionList(const JsonWriter& json, std::span<const Prediction> predictions) {
  std::string text = "[";
  for (const Prediction& p : predictions) {
    if (text.size() > 1) text += json.Separator();
    text += json.InlineObject({{"x", Number(p.x)},
                               {"value", Number(p.value)},
                               {"confidenceHalfWidth", Number(p.confidenceHalfWidth)},
                               {"predictionHalfWidth", Number(p.predictionHalfWidth)},
                               {"y", Number(p.y)},
                               {"confidenceLower", Number(p.confidenceLower)},
                               {"confidenceUpper", Number(p.confidenceUpper)},
                               {"predictionLower", Number(p.predictionLower)},
                               {"predictionUpper", Number(p.predictionUpper)}});
  }
  return text + "]";
}

}  // namespace

std::string FitResultJson(const FitJsonContent& content, JsonLayout layout) {
  const FitResult& result = content.result;
  const FitUncertainty& uncertainty = content.uncertainty;
  const DataSet& data = content.data;
  const int n = result.parameterCount;
  const int count = data.count;
  // Linear forms get the point statistics, and all other forms get the iteration count and how the
  // iteration ended.
  const bool linear = HasStatistics(*result.form);
  JsonWriter json(layout);
  json.Add("schema", std::to_string(kJsonSchema));
  if (content.file) json.Add("file", String(*content.file));
  // The form's one letter, as a JSON string.
  json.Add("form", String(std::string(1, result.form->letter)));
  json.Add("equation", String(ReportEquationText(*result.form, n)));
  json.Add("parameterCount", std::to_string(n));
  json.Add("count", std::to_string(count));
  json.Add("weighted", data.weighted ? "true" : "false");
  json.Add("weightConvention", String(ConventionName(content.convention)));
  json.Add("degreesOfFreedom", std::to_string(uncertainty.degreesOfFreedom));
  json.Add("coefficients", json.NumberList(result.coefficients, n));
  json.Add("coefficientStdDevs", json.NumberList(uncertainty.stdDevs, n));
  json.Add("confidenceHalfWidths", json.NumberList(uncertainty.halfWidths, n));
  json.Add("covariance", CovarianceList(json, uncertainty, n));
  if (linear) {
    json.Add("pointStdDev", Number(result.pointStdDev));
    json.Add("correlation", Number(result.correlation));
    json.Add("estimatedRelativeErrors", json.NumberList(result.estimatedRelativeErrors, n));
  }
  json.Add("rSquared", Number(uncertainty.rSquared));
  json.Add("adjustedRSquared", Number(uncertainty.adjustedRSquared));
  json.Add("residualSumOfSquares", Number(result.residualSumOfSquares));
  if (!linear) {
    json.Add("iterations", std::to_string(result.iterations));
    json.Add("iterationEnd", String(IterationEndName(result.iterationEnd)));
  }
  // The per-point lists use data.count, while the per-coefficient lists above use parameterCount.
  json.Add("x", json.NumberList(data.x, count));
  json.Add("y", json.NumberList(data.y, count));
  json.Add("weights", json.NumberList(data.weight, count));
  json.Add("dependentValues", json.NumberList(result.dependentValues, count));
  json.Add("calculatedValues", json.NumberList(result.calculatedValues, count));
  json.Add("differences", json.NumberList(result.differences, count));
  if (!content.predictions.empty()) {
    json.Add("predictions", PredictionList(json, content.predictions));
  }
  return json.Finish();
}

std::string RefusalJson(std::string_view file, std::span<const std::string> message) {
  std::string joined;
  for (const std::string& line : message) {
    // Lines are joined with one blank each, and an empty list gives an empty error string.
    if (!joined.empty()) joined += ' ';
    joined += line;
  }
  JsonWriter json(JsonLayout::kOneLine);
  json.Add("schema", std::to_string(kJsonSchema));
  json.Add("file", String(file));
  json.Add("error", String(joined));
  return json.Finish();
}

}  // namespace korval
