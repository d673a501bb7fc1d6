#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dataset/data_reader.h"
#include "fit/forms.h"
#include "fit/uncertainty.h"
#include "ui/number_format.h"

namespace korval {

// What korval-fit was asked to do.
enum class BatchAction { kFit, kHelp, kVersion };

// How the residual table is written: after the report as on the screen, or alone as CSV.
enum class TableFormat { kText, kCsv };

// The command line of korval-fit, checked.
struct BatchOptions {
  BatchAction action = BatchAction::kFit;
  const Form* form = nullptr;
  int degree = 0;  // 1..5 for a form whose degree decides (the polynomial), else 0
  NumberNotation notation = NumberNotation::kDecimal;
  bool table = false;
  TableFormat tableFormat = TableFormat::kText;
  bool json = false;
  bool jsonLines = false;              // JSON Lines, one object per file; also for a single file
  std::vector<std::string> dataFiles;  // in the order given; "-": standard input
  DataReadingOptions reading;
  int jobs = 0;  // files fitted at the same time; 0: one per processor
  WeightConvention weights = WeightConvention::kClassic;
  std::vector<double> evaluateAt;  // --eval: the X values of the predictions
  // The graph: drawn into the file `png` (a PNG picture) and the file `svg` (an SVG drawing)
  // when given.
  std::optional<std::string> png;
  std::optional<std::string> svg;
  std::optional<std::string> title;
  std::optional<char> horizontal;  // 'A' or 'B'
  std::optional<std::string> adapter;
};

// A command line that cannot be used, and why.
struct UsageError {
  std::string message;
};

// Parses the arguments after the program name. Options and data files may come in any
// order; "--" ends the options; short options take their value attached or as the next
// argument (-fB, -f B), long ones after "=" or as the next argument (--form=B, --form B).
// Letters are accepted in either case. A later option overrides an earlier one.
std::variant<BatchOptions, UsageError> ParseBatchCommandLine(
    std::span<const std::string_view> arguments);

// The text of --help.
std::string BatchUsageText();

}  // namespace korval
