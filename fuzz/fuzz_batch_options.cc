// korval-fit's command line, arguments separated by NUL bytes: parsing never crashes, a usage
// error always says why, every accepted command line lies within the documented ranges, and
// the accepted options written back as a plain command line parse to the same options.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/batch_options.h"
#include "fuzz_arguments.h"
#include "platform/graphics_adapter.h"
#include "ui/number_format.h"

namespace {

// Aborts on any accepted fit whose options fall outside the documented ranges. Help and version
// carry nothing to check.
void CheckRanges(const korval::BatchOptions& options) {
  if (options.action != korval::BatchAction::kFit) return;
  if (options.form == nullptr) std::abort();
  // Forms where the degree decides take 1 to 5. The others must leave degree at 0, which Written
  // relies on to omit --degree.
  if (korval::DegreeDecides(*options.form) ? options.degree < 1 || options.degree > 5
                                           : options.degree != 0) {
    std::abort();
  }
  if (options.notation != korval::NumberNotation::kDecimal &&
      options.notation != korval::NumberNotation::kScientific) {
    std::abort();
  }
  if (options.png && options.png->empty()) std::abort();
  if (options.svg && options.svg->empty()) std::abort();
  // --title, --horizontal and --adapter are accepted only together with a graph file.
  if (!options.png && !options.svg && (options.title || options.horizontal || options.adapter)) {
    std::abort();
  }
  if (options.horizontal && *options.horizontal != 'A' && *options.horizontal != 'B') std::abort();
  // Comparing the optional with 'A' is false when it is empty. 'A' needs a form that has a
  // horizontal alternative.
  if (options.horizontal == 'A' && options.form->horizontal == nullptr) std::abort();
  // Adapter names are taken in any case.
  if (options.adapter && !korval::GraphAdapterNamed(*options.adapter)) std::abort();
  // A jobs value of 0 means unset, so Written omits it.
  if (options.dataFiles.empty() || options.jobs < 0 || options.jobs > 1024) std::abort();
  // Graph output is accepted only with exactly one data file.
  if ((options.png || options.svg) && options.dataFiles.size() != 1) std::abort();
  // CSV needs --table and excludes both JSON options and --eval.
  if (options.tableFormat == korval::TableFormat::kCsv &&
      (!options.table || options.json || options.jsonLines || !options.evaluateAt.empty())) {
    std::abort();
  }
  for (const double x : options.evaluateAt) {
    if (!std::isfinite(x)) std::abort();
  }
  const korval::DataReadingOptions& reading = options.reading;
  // Lenient points go with the data-file layout and no other.
  if ((reading.points == korval::PointLayout::kLenient) !=
      (reading.layout == korval::DataLayout::kDataFile)) {
    std::abort();
  }
  for (const korval::TableColumn* column :
       {&reading.columns.x, &reading.columns.y,
        reading.columns.weight ? &*reading.columns.weight : nullptr}) {
    // Each column is given by exactly one of a positive number or a name. Number 0 with an empty
    // name, number 3 with name "y", and a negative number each abort.
    if (column != nullptr &&
        (column->number < 0 || (column->number == 0) == column->name.empty())) {
      std::abort();
    }
  }
}

// A column as its option's value: its number or its name.
std::string ColumnText(const korval::TableColumn& column) {
  // A number of 0 marks a named column.
  return column.number != 0 ? std::to_string(column.number) : column.name;
}

// The options as one plain command line: long options with separate values, then "--" and
// the data files.
std::vector<std::string> Written(const korval::BatchOptions& options) {
  // Every option is written in long form with a separate value, so the reparse tests what the
  // options mean, not how they were spelled.
  std::vector<std::string> line = {"--form", std::string(1, options.form->letter)};
  if (options.degree != 0) line.insert(line.end(), {"--degree", std::to_string(options.degree)});
  // The enum's value is written as its letter.
  line.insert(line.end(), {"--notation", std::string(1, static_cast<char>(options.notation))});
  if (options.table) line.push_back("--table");
  if (options.tableFormat == korval::TableFormat::kCsv) {
    line.insert(line.end(), {"--table-format", "csv"});
  }
  if (options.json) line.push_back("--json");
  if (options.jsonLines) line.push_back("--jsonl");
  if (options.jobs != 0) line.insert(line.end(), {"--jobs", std::to_string(options.jobs)});
  // The array is indexed by the enum's integer, so its order must match WeightConvention.
  constexpr const char* kConventions[] = {"classic", "relative", "absolute"};
  line.insert(line.end(), {"--weights", kConventions[static_cast<int>(options.weights)]});
  if (!options.evaluateAt.empty()) {
    std::string values;
    // Same compares these doubles exactly, so FormatShortest's text must read back as the same
    // value.
    for (const double x : options.evaluateAt)
      values += (values.empty() ? "" : ",") + korval::FormatShortest(x);
    line.insert(line.end(), {"--eval", values});
  }
  const korval::DataReadingOptions& reading = options.reading;
  // Any other layout writes no layout option and relies on the parser's default.
  if (reading.layout == korval::DataLayout::kDataFile) line.push_back("--lenient");
  if (reading.layout == korval::DataLayout::kPlainTable) {
    line.insert(line.end(), {"--plain", "--x-column", ColumnText(reading.columns.x), "--y-column",
                             ColumnText(reading.columns.y)});
    if (reading.columns.weight) {
      line.insert(line.end(), {"--weight-column", ColumnText(*reading.columns.weight)});
    }
  }
  if (options.png) line.insert(line.end(), {"--png", *options.png});
  if (options.svg) line.insert(line.end(), {"--svg", *options.svg});
  if (options.title) line.insert(line.end(), {"--title", *options.title});
  if (options.horizontal)
    line.insert(line.end(), {"--horizontal", std::string(1, *options.horizontal)});
  if (options.adapter) line.insert(line.end(), {"--adapter", *options.adapter});
  // After "--", data file names that begin with '-' still read as files.
  line.push_back("--");
  line.insert(line.end(), options.dataFiles.begin(), options.dataFiles.end());
  return line;
}

// The columns are compared only for the plain table, because Written writes them only for that
// layout.
bool Same(const korval::BatchOptions& a, const korval::BatchOptions& b) {
  return a.action == b.action && a.form == b.form && a.degree == b.degree &&
         a.notation == b.notation && a.table == b.table && a.tableFormat == b.tableFormat &&
         a.json == b.json && a.jsonLines == b.jsonLines && a.dataFiles == b.dataFiles &&
         a.reading.layout == b.reading.layout && a.reading.points == b.reading.points &&
         (a.reading.layout != korval::DataLayout::kPlainTable ||
          a.reading.columns == b.reading.columns) &&
         a.jobs == b.jobs && a.weights == b.weights && a.evaluateAt == b.evaluateAt &&
         a.png == b.png && a.svg == b.svg && a.title == b.title && a.horizontal == b.horizontal &&
         a.adapter == b.adapter;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> arguments = SplitArguments(bytes);
  const auto parsed = korval::ParseBatchCommandLine(arguments);
  if (const auto* error = std::get_if<korval::UsageError>(&parsed)) {
    // A usage error must say why.
    if (error->message.empty()) std::abort();
    return 0;
  }
  const korval::BatchOptions& options = std::get<korval::BatchOptions>(parsed);
  CheckRanges(options);
  // Help and version have no options to write back.
  if (options.action != korval::BatchAction::kFit) return 0;

  const std::vector<std::string> written = Written(options);
  // The views point into written, which stays alive through the reparse.
  const std::vector<std::string_view> again(written.begin(), written.end());
  const auto reparsed = korval::ParseBatchCommandLine(again);
  const auto* same = std::get_if<korval::BatchOptions>(&reparsed);
  // The written line must parse, and it must give the same options.
  if (same == nullptr || !Same(*same, options)) std::abort();
  return 0;
}
