#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "fit/uncertainty.h"

namespace korval {

// The version of the JSON's layout, "schema" in every object; docs/json.md describes each
// field.
inline constexpr int kJsonSchema = 1;

// Indented, one field per line (one file), or compact on one line (JSON Lines, one per file).
enum class JsonLayout { kIndented, kOneLine };

// What the JSON of one fit tells.
struct FitJsonContent {
  const DataSet& data;
  const FitResult& result;
  const FitUncertainty& uncertainty;
  WeightConvention convention;
  std::span<const Prediction> predictions;  // none: no "predictions"
  std::optional<std::string_view> file;     // the data file's name, for JSON Lines
};

// The fit as one JSON object ending in a line feed, every number in the shortest text that reads
// back as the same double, null where a number has no value: schema, (file,) form, equation,
// parameterCount, count, weighted, weightConvention, degreesOfFreedom, coefficients,
// coefficientStdDevs, confidenceHalfWidths, covariance, pointStdDev, correlation and
// estimatedRelativeErrors (linear forms), rSquared, adjustedRSquared, residualSumOfSquares,
// iterations and iterationEnd
// ("converged", "zero-slope" or "no-convergence"; form C), x, y, weights, dependentValues,
// calculatedValues, differences, (predictions).
std::string FitResultJson(const FitJsonContent& content, JsonLayout layout);

// The one-line object of a file that was refused: schema, file, error (the message's lines
// joined by blanks).
std::string RefusalJson(std::string_view file, std::span<const std::string> message);

}  // namespace korval
