/*
 * Writes evaluation predictions as fixed-width text tables. WritePredictionTable prints a title, a
 * header row and one row per Prediction, with Row aligning 13-character cells. Forms fitted in Ln
 * Y or 1/Y also get a Y(Calc) column and a second table of the interval bounds in Y. Value turns
 * non-finite numbers into "none", and DependentName supplies the label of the calculated column.
 */
#include "report/prediction_table.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

namespace korval {
namespace {

// FormatColumnValue yields 13 characters, so numbers fill a cell exactly. Shorter labels are
// right-aligned; longer text is appended whole and pushes the later cells right.
constexpr std::size_t kColumnWidth = 13;
constexpr std::string_view kGap = "   ";

// Cells of kColumnWidth characters, labels right-aligned over their numbers, kGap apart.
std::string Row(std::initializer_list<std::string> cells) {
  std::string row;
  for (const std::string& cell : cells) {
    // The gap goes only between cells, never before the first.
    if (!row.empty()) row += kGap;
    if (cell.size() < kColumnWidth) row += std::string(kColumnWidth - cell.size(), ' ');
    row += cell;
  }
  return row;
}

std::string Value(double value, NumberNotation notation) {
  // NaN or infinity prints as "none", not as FormatColumnValue's NAN/INF text.
  return std::isfinite(value) ? FormatColumnValue(value, notation) : "none";
}

// kY breaks out to "Y" after the switch, which is also the result for any other value.
std::string_view DependentName(DependentSpace space) {
  switch (space) {
    case DependentSpace::kLnY:
      return "Ln Y";
    case DependentSpace::kReciprocalY:
      return "1/Y";
    case DependentSpace::kY:
      break;
  }
  return "Y";
}

}  // namespace

void WritePredictionTable(TextChannel& out, DependentSpace space,
                          std::span<const Prediction> predictions, NumberNotation notation) {
  // Only a transformed space adds the Y(Calc) column and the bounds table.
  const bool transformed = space != DependentSpace::kY;
  // For example "Ln Y(Calc)" for kLnY, or "Y(Calc)" for kY.
  const std::string calculated = std::string(DependentName(space)) + "(Calc)";
  out.WriteLine("THE MODEL AT X, WITH THE HALF-WIDTHS OF THE 95% INTERVALS OF ITS MEAN");
  out.WriteLine("(CONFIDENCE) AND OF A NEW POINT OF WEIGHT 1 (PREDICTION)");
  out.WriteLine();
  if (transformed) {
    out.WriteLine(Row({"X", calculated, "Y(Calc)", "CONFIDENCE", "PREDICTION"}));
  } else {
    out.WriteLine(Row({"X", calculated, "CONFIDENCE", "PREDICTION"}));
  }
  // One row per prediction, in span order; an empty span leaves only the title and the header.
  for (const Prediction& p : predictions) {
    const std::string x = Value(p.x, notation);
    const std::string value = Value(p.value, notation);
    const std::string confidence = Value(p.confidenceHalfWidth, notation);
    const std::string prediction = Value(p.predictionHalfWidth, notation);
    if (transformed) {
      out.WriteLine(Row({x, value, Value(p.y, notation), confidence, prediction}));
    } else {
      out.WriteLine(Row({x, value, confidence, prediction}));
    }
  }
  out.WriteLine();
  // For kY the first table is already in Y, so the bounds table is written only for transformed
  // forms.
  if (!transformed) return;
  out.WriteLine("THE SAME INTERVALS IN Y");
  out.WriteLine();
  out.WriteLine(Row({"X", "CONF. FROM", "CONF. TO", "PRED. FROM", "PRED. TO"}));
  for (const Prediction& p : predictions) {
    // The columns are confidence lower, confidence upper, prediction lower and prediction upper,
    // each printing "none" when not finite.
    out.WriteLine(Row({Value(p.x, notation), Value(p.confidenceLower, notation),
                       Value(p.confidenceUpper, notation), Value(p.predictionLower, notation),
                       Value(p.predictionUpper, notation)}));
  }
  out.WriteLine();
}

}  // namespace korval
