/*
 * Builds the residual table as CSV text. ResidualCsvHeader gives the header line and
 * ResidualCsvRows gives one line per point, each ended by kLineEnd. AddNumbers writes every number
 * through FormatShortest. Field quotes the optional file name only when it holds a comma, a quote,
 * CR or LF. The header's withFile must agree with whether the rows were given a file, or the
 * columns shift.
 */
#include "report/residual_csv.h"

#include <initializer_list>

#include "ui/number_format.h"
#include "ui/text_channel.h"

namespace korval {
namespace {

// The values of a row, comma-separated, each in its shortest round-trip text.
void AddNumbers(std::string& line, std::initializer_list<double> values) {
  for (const double* value = values.begin(); value != values.end(); ++value) {
    // A comma goes before every value but the first, so no line ends in a comma.
    if (value != values.begin()) line += ',';
    line += FormatShortest(*value);
  }
}

std::string Field(std::string_view text) {
  // For example a"b,c becomes "a""b,c": each quote is doubled, then the whole field is wrapped in
  // quotes.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string_view DependentColumn(DependentSpace space) {
  switch (space) {
    case DependentSpace::kLnY:
      return "ln(y)";
    case DependentSpace::kReciprocalY:
      return "1/y";
    case DependentSpace::kY:
      break;
  }
  return "y";
}

}  // namespace

std::string ResidualCsvHeader(DependentSpace space, bool withFile) {
  return std::string(withFile ? "file," : "") + "x," + std::string(DependentColumn(space)) +
         ",calculated,difference,weight" + std::string(kLineEnd);
}

std::string ResidualCsvRows(const DataSet& data, const FitResult& result,
                            std::optional<std::string_view> file) {
  // The quoted prefix is built once and repeated on every row.
  const std::string prefix = file ? Field(*file) + "," : "";
  std::string rows;
  // Runs over data.count points; the result's three arrays must hold at least that many entries.
  for (std::size_t i = 0; i < static_cast<std::size_t>(data.count); ++i) {
    rows += prefix;
    AddNumbers(rows, {data.x[i], result.dependentValues[i], result.calculatedValues[i],
                      result.differences[i], data.weight[i]});
    rows += kLineEnd;
  }
  return rows;
}

}  // namespace korval
