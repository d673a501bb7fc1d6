/*
 * Turns korval-fit's arguments into a checked BatchOptions or a UsageError, and builds its help
 * text. ParseBatchCommandLine walks the arguments once. It looks each option up in kOptions by
 * long or short name, collects its value and hands it to Apply. Apply converts and checks that one
 * value and records whole-line facts (--plain, --lenient, chosen columns) in a CommandLineState.
 * After the loop, CheckComplete runs the checks that need every option at once and derives how the
 * data are read from that state; it is skipped when --help or --version was given. BatchUsageText
 * takes its form letters from Forms(), so the help follows the form table.
 */
#include "app/batch_options.h"

#include <algorithm>
#include <array>
#include <vector>

#include "fit/forms.h"
#include "platform/environment.h"
#include "platform/graphics_adapter.h"
#include "ui/characters.h"
#include "ui/number_parse.h"

namespace korval {
namespace {

enum class Option {
  kForm,
  kDegree,
  kNotation,
  kTable,
  kTableFormat,
  kJson,
  kJsonLines,
  kPlain,
  kLenient,
  kXColumn,
  kYColumn,
  kWeightColumn,
  kWeights,
  kEval,
  kJobs,
  kPng,
  kSvg,
  kTitle,
  kHorizontal,
  kAdapter,
  kHelp,
  kVersion
};

// One row of the option table: the option, its one-letter name (0 for none), its long name without
// the dashes, and whether a value must follow.
struct OptionDefinition {
  Option option;
  char shortName;  // 0: long form only
  std::string_view longName;
  bool takesValue;
};

// The size 22 must match the rows; each Option has exactly one row and the short letters are all
// distinct, so both lookups below find at most one row.
constexpr std::array<OptionDefinition, 22> kOptions = {{
    {Option::kForm, 'f', "form", true},
    {Option::kDegree, 'd', "degree", true},
    {Option::kNotation, 'n', "notation", true},
    {Option::kTable, 't', "table", false},
    {Option::kTableFormat, 0, "table-format", true},
    {Option::kJson, 0, "json", false},
    {Option::kJsonLines, 0, "jsonl", false},
    {Option::kPlain, 0, "plain", false},
    {Option::kLenient, 0, "lenient", false},
    {Option::kXColumn, 'x', "x-column", true},
    {Option::kYColumn, 'y', "y-column", true},
    {Option::kWeightColumn, 'w', "weight-column", true},
    {Option::kWeights, 0, "weights", true},
    {Option::kEval, 0, "eval", true},
    {Option::kJobs, 'j', "jobs", true},
    {Option::kPng, 0, "png", true},
    {Option::kSvg, 0, "svg", true},
    {Option::kTitle, 0, "title", true},
    {Option::kHorizontal, 0, "horizontal", true},
    {Option::kAdapter, 0, "adapter", true},
    {Option::kHelp, 'h', "help", false},
    {Option::kVersion, 0, "version", false},
}};

// Exact, case-sensitive comparison of the part after "--" and before any "="; so "--form=B" looks
// up "form" and "--Form" is unknown. Null leads to "unknown option".
const OptionDefinition* FindLong(std::string_view name) {
  for (const OptionDefinition& definition : kOptions) {
    if (definition.longName == name) return &definition;
  }
  return nullptr;
}

const OptionDefinition* FindShort(char name) {
  for (const OptionDefinition& definition : kOptions) {
    // The shortName != 0 test keeps a NUL character inside an argument from matching one of the
    // long-only rows, whose shortName is 0.
    if (definition.shortName != 0 && definition.shortName == name) return &definition;
  }
  return nullptr;
}

// The one letter of `value`, capitalised, when it is one of `allowed`; otherwise 0.
char OneLetterOf(std::string_view value, std::string_view allowed) {
  // For example "s" with allowed "DS" gives 'S'; "x" gives 0, and so does "DS", because only a
  // single character is accepted.
  if (value.size() != 1) return 0;
  const char letter = Capital(value[0]);
  return allowed.find(letter) == std::string_view::npos ? 0 : letter;
}

std::string Quoted(std::string_view text) {
  // Used only in messages; quotes inside `text` are left as they are.
  return "'" + std::string(text) + "'";
}

// The letters of the first and the last form, e.g. "A to J" (separator " to ").
std::string FormRange(std::string_view separator) {
  // Forms() must not be empty, since front() and back() are read.
  return Forms().front().letter + std::string(separator) + Forms().back().letter;
}

// The letters of the forms that are `wanted`, e.g. "E, F, I and J" (lastSeparator " and ").
std::string FormLetters(bool (*wanted)(const Form&), std::string_view lastSeparator) {
  // The letters are gathered first because the separator before the last one can only be chosen
  // once their count is known. For P, Q and R the loop writes "P", then ", Q", then " and R". One
  // letter comes out alone, and none gives an empty string.
  std::vector<char> letters;
  for (const Form& form : Forms()) {
    if (wanted(form)) letters.push_back(form.letter);
  }
  std::string text;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (i > 0) text += i + 1 == letters.size() ? lastSeparator : ", ";
    text += letters[i];
  }
  return text;
}

bool HasHorizontalTransform(const Form& form) {
  return form.horizontal != nullptr;
}

// Upper bound of --jobs; the default of 0 (one per processor) is never taken from the command
// line.
constexpr int kMostJobs = 1024;

// What the command line says beyond BatchOptions, for the checks of the whole line.
struct CommandLineState {
  // --plain, --lenient and any -x, -y or -w are kept here rather than in BatchOptions;
  // CheckComplete turns them into options.reading.layout and options.reading.points.
  bool plain = false;
  bool lenient = false;
  bool columnsChosen = false;
};

bool AllDigits(std::string_view text) {
  // ASCII digits only, so a sign, a space or a decimal point makes it false; an empty text is
  // false too.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A positive whole number of at most 9 digits, or 0.
int PositiveNumber(std::string_view text) {
  // The limit of 9 digits keeps the result at most 999999999, which fits a 32-bit int without
  // overflow. "12" gives 12, "007" gives 7, and "1234567890" gives 0. So do "0" and "000", so
  // callers treat 0 as refused.
  if (!AllDigits(text) || text.size() > 9) return 0;
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

// A column by its number or its header's name.
std::optional<std::string> ParseColumn(std::string_view option, std::string_view value,
                                       TableColumn& column) {
  // All-digit values are column numbers and anything else is a header name. So a header whose name
  // is all digits can be chosen only by its number, and "0" or a 10-digit number is refused as an
  // invalid column.
  if (value.empty()) return std::string(option) + " needs a column number or name";
  if (AllDigits(value)) {
    column = {PositiveNumber(value), {}};
    if (column.number == 0) return "invalid column " + Quoted(value) + " (numbers count from 1)";
  } else {
    column = {0, std::string(value)};
  }
  return std::nullopt;
}

// The X values of --eval, separated by commas, each in the program's real grammar.
std::optional<std::string> ParseEvaluationPoints(std::string_view value,
                                                 std::vector<double>& points) {
  // Each pass takes the text up to the next comma, or to the end when find gives npos (hence the
  // min). For "1,2.5" the passes read "1", then "2.5". An empty piece is refused, as in "", "1,"
  // or "1,,2". Clearing first makes a later --eval replace an earlier one.
  points.clear();
  for (std::size_t start = 0;;) {
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::string_view text = value.substr(start, comma - start);
    const ParseResult<double> number = ParseReal(text);
    if (text.empty() || !number.valid()) {
      return "invalid X " + Quoted(text) + " in --eval (numbers separated by commas)";
    }
    points.push_back(number.value);
    if (comma == value.size()) return std::nullopt;
    start = comma + 1;
  }
}

std::optional<WeightConvention> ConventionNamed(std::string_view name) {
  constexpr std::pair<std::string_view, WeightConvention> kConventions[] = {
      {"classic", WeightConvention::kClassic},
      {"relative", WeightConvention::kRelative},
      {"absolute", WeightConvention::kAbsolute}};
  // The whole value must name one of the three words; NamesInAnyCase does the comparison, and no
  // prefix or abbreviation is tried.
  for (const auto& [word, convention] : kConventions) {
    if (NamesInAnyCase(name, word)) return convention;
  }
  return std::nullopt;
}

// Applies one option; the reason when its value is not allowed.
std::optional<std::string> Apply(Option option, std::string_view value, BatchOptions& options,
                                 CommandLineState& state) {
  // Each case converts and checks only its own value and returns the message on refusal. Applying
  // an option again overwrites the earlier value, so the last one given counts; -w replaces any
  // earlier weight column through emplace().
  switch (option) {
    case Option::kForm:
      // Only a single letter is looked up; FindForm gives null for a letter with no form, and that
      // is refused with the valid range.
      options.form = value.size() == 1 ? FindForm(Capital(value[0])) : nullptr;
      if (options.form == nullptr) {
        return "invalid form " + Quoted(value) + " (one letter " + FormRange(" to ") + ")";
      }
      break;
    case Option::kDegree:
      // Exactly one digit from 1 to 5; "05" and "6" are refused. Whether the form wants a degree
      // is checked later, in CheckComplete.
      if (value.size() != 1 || value[0] < '1' || value[0] > '5') {
        return "invalid degree " + Quoted(value) + " (1 to 5)";
      }
      options.degree = value[0] - '0';
      break;
    case Option::kNotation: {
      const char letter = OneLetterOf(value, "DS");
      if (letter == 0) return "invalid notation " + Quoted(value) + " (D or S)";
      // The capital letter itself, 'D' or 'S', is cast to NumberNotation.
      options.notation = static_cast<NumberNotation>(letter);
      break;
    }
    case Option::kTable:
      options.table = true;
      break;
    case Option::kTableFormat:
      if (NamesInAnyCase(value, "text")) {
        options.tableFormat = TableFormat::kText;
      } else if (NamesInAnyCase(value, "csv")) {
        options.tableFormat = TableFormat::kCsv;
      } else {
        return "invalid table format " + Quoted(value) + " (text or csv)";
      }
      break;
    case Option::kJson:
      options.json = true;
      break;
    case Option::kJsonLines:
      options.jsonLines = true;
      break;
    case Option::kPlain:
      state.plain = true;
      break;
    case Option::kLenient:
      state.lenient = true;
      break;
    case Option::kXColumn:
      // Any column option makes CheckComplete read a plain table, and it rules out --lenient.
      state.columnsChosen = true;
      return ParseColumn("-x", value, options.reading.columns.x);
    case Option::kYColumn:
      state.columnsChosen = true;
      return ParseColumn("-y", value, options.reading.columns.y);
    case Option::kWeightColumn:
      state.columnsChosen = true;
      return ParseColumn("-w", value, options.reading.columns.weight.emplace());
    case Option::kWeights:
      if (const auto convention = ConventionNamed(value)) {
        options.weights = *convention;
      } else {
        return "invalid weight convention " + Quoted(value) + " (classic, relative or absolute)";
      }
      break;
    case Option::kEval:
      return ParseEvaluationPoints(value, options.evaluateAt);
    case Option::kJobs:
      // PositiveNumber already gives 0 for non-digits and for too many digits, so a single test
      // covers "abc", "0" and "2000" (above 1024).
      options.jobs = PositiveNumber(value);
      if (options.jobs == 0 || options.jobs > kMostJobs) {
        return "invalid number of jobs " + Quoted(value) + " (1 to " + FormatInteger(kMostJobs) +
               ")";
      }
      break;
    case Option::kPng:
      // An empty name, as in "--png=", is refused here; whether the file can be written is not
      // checked.
      if (value.empty()) return "--png needs a file name";
      options.png = std::string(value);
      break;
    case Option::kSvg:
      if (value.empty()) return "--svg needs a file name";
      options.svg = std::string(value);
      break;
    case Option::kTitle:
      options.title = std::string(value);
      break;
    case Option::kHorizontal: {
      const char letter = OneLetterOf(value, "AB");
      if (letter == 0) return "invalid horizontal variable " + Quoted(value) + " (A or B)";
      options.horizontal = letter;
      break;
    }
    case Option::kAdapter:
      // The name must be known to GraphAdapterNamed; the refusal lists the names from
      // AdapterNameList(false).
      if (!GraphAdapterNamed(value)) {
        return "unknown adapter " + Quoted(value) + " (" + AdapterNameList(false) + ")";
      }
      options.adapter = std::string(value);
      break;
    case Option::kHelp:
      options.action = BatchAction::kHelp;
      break;
    case Option::kVersion:
      // --help wins over --version in either order: --help always sets kHelp, and --version leaves
      // kHelp in place.
      if (options.action != BatchAction::kHelp) options.action = BatchAction::kVersion;
      break;
  }
  // nullopt means the value was accepted.
  return std::nullopt;
}

// The checks that need the whole command line; sets how the data are read.
std::optional<std::string> CheckComplete(BatchOptions& options, const CommandLineState& state) {
  // The checks run in this order and only the first failure is reported.
  const auto& files = options.dataFiles;
  if (files.empty()) return "no DATAFILE given";
  // A lone "-" names standard input, which can be consumed only once.
  if (std::count(files.begin(), files.end(), "-") > 1) {
    return "standard input (-) can be read only once";
  }
  if (options.form == nullptr) return "no form given (--form " + FormRange(" to ") + ")";
  if (state.lenient && (state.plain || state.columnsChosen)) {
    return "--lenient is for W/N data files; not with --plain, -x, -y or -w";
  }
  // Precedence: --plain or any column option gives a plain table; otherwise --lenient gives a W/N
  // data file; otherwise the layout is detected. So "-x 2" reads a plain table even when the first
  // line is W.
  options.reading.layout = state.plain || state.columnsChosen ? DataLayout::kPlainTable
                           : state.lenient                    ? DataLayout::kDataFile
                                                              : DataLayout::kDetect;
  options.reading.points = state.lenient ? PointLayout::kLenient : PointLayout::kStrict;
  // CSV output is the table alone, so it implies --table and cannot be combined with JSON or with
  // --eval.
  if (options.tableFormat == TableFormat::kCsv) {
    if (options.json || options.jsonLines) return "--table-format csv and JSON exclude each other";
    if (!options.evaluateAt.empty()) return "--eval is not written with --table-format csv";
    options.table = true;
  }
  // A graph shows one fit; when both --png and --svg are given, the message names --png.
  if ((options.png || options.svg) && files.size() > 1) {
    return std::string(options.png ? "--png" : "--svg") + " draws the graph of one DATAFILE only";
  }
  // The rule runs both ways. A form whose degree decides must have 1 to 5, and any other form must
  // be left at 0, which means --degree was not given.
  const bool degreeDecides = DegreeDecides(*options.form);
  if (degreeDecides && options.degree == 0) {
    return "form " + std::string(1, options.form->letter) + " needs --degree 1 to 5";
  }
  if (!degreeDecides && options.degree != 0) {
    return "--degree is for form " + FormLetters(DegreeDecides, " and ") + " only";
  }
  if (!options.png && !options.svg) {
    if (options.title) return "--title needs --png";
    if (options.horizontal) return "--horizontal needs --png";
    if (options.adapter) return "--adapter needs --png";
  }
  // B is allowed for every form; A only for forms that have a horizontal transform.
  if (options.horizontal == 'A' && !HasHorizontalTransform(*options.form)) {
    return "--horizontal A is for forms " + FormLetters(HasHorizontalTransform, " and ") + " only";
  }
  return std::nullopt;
}

}  // namespace

// The arguments are read once from left to right. nextValue takes the following argument as a
// value by advancing i, so the loop skips it. It takes that argument even when it starts with '-',
// so "--title -x" gives the title "-x".
std::variant<BatchOptions, UsageError> ParseBatchCommandLine(
    std::span<const std::string_view> arguments) {
  BatchOptions options;
  CommandLineState state;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const auto nextValue = [&]() -> std::optional<std::string_view> {
      if (i + 1 == arguments.size()) return std::nullopt;
      return arguments[++i];
    };

    // Data files are everything after "--", a lone "-" (shorter than 2), an empty argument, and
    // anything not starting with '-'. They keep their order.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      options.dataFiles.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }

    // "--form=B" takes "B" after the '='; "--form B" takes the next argument; "--table=x" is
    // refused because --table takes no value.
    if (argument.starts_with("--")) {
      const std::string_view body = argument.substr(2);
      const std::size_t equals = body.find('=');
      const std::string_view name = body.substr(0, equals);
      const OptionDefinition* definition = FindLong(name);
      if (definition == nullptr) return UsageError{"unknown option " + Quoted(argument)};
      std::string_view value;
      if (definition->takesValue) {
        if (equals != std::string_view::npos) {
          value = body.substr(equals + 1);
        } else if (const auto next = nextValue()) {
          value = *next;
        } else {
          return UsageError{"option --" + std::string(name) + " needs a value"};
        }
      } else if (equals != std::string_view::npos) {
        return UsageError{"option --" + std::string(name) + " takes no value"};
      }
      if (auto error = Apply(definition->option, value, options, state)) {
        return UsageError{*error};
      }
      continue;
    }

    // A group of short options; one that takes a value ends the group.
    for (std::size_t k = 1; k < argument.size(); ++k) {
      // In a group such as "-tfB", 't' is applied, then 'f' takes the rest, "B", as its value. In
      // "-ft" the value of 'f' is "t".
      const OptionDefinition* definition = FindShort(argument[k]);
      if (definition == nullptr)
        return UsageError{"unknown option " + Quoted("-" + std::string(1, argument[k]))};
      std::string_view value;
      if (definition->takesValue) {
        if (k + 1 < argument.size()) {
          value = argument.substr(k + 1);
        } else if (const auto next = nextValue()) {
          value = *next;
        } else {
          return UsageError{"option -" + std::string(1, argument[k]) + " needs a value"};
        }
        // Ends the group once an option has taken the rest of the argument, so that rest is not
        // read again as letters.
        k = argument.size();
      }
      if (auto error = Apply(definition->option, value, options, state)) {
        return UsageError{*error};
      }
    }
  }

  // With --help or --version the completeness checks are skipped, so "--help" alone succeeds. A
  // bad option value given before or after it has already been refused in the loop.
  if (options.action != BatchAction::kFit) return options;
  if (auto error = CheckComplete(options, state)) return UsageError{*error};
  return options;
}

// The form range, the forms that take a degree and the forms with a horizontal transform are all
// computed from Forms(), so the text matches what Apply and CheckComplete accept.
std::string BatchUsageText() {
  std::string text =
      "Usage: korval-fit [options] DATAFILE...\n"
      "Fits the points of each DATAFILE (a korval data file or a plain table of numbers; - for\n"
      "standard input) to a functional form by least squares and prints the report of the fit.\n"
      "\n"
      "  -f, --form " +
      FormRange("..") +
      "          functional form (required)\n"
      "  -d, --degree 1..5        polynomial degree (form " +
      FormLetters(DegreeDecides, ", ") +
      " only; required there)\n"
      "  -n, --notation D|S       report notation: decimal (default) or scientific\n"
      "  -t, --table              append the table of experimental and calculated values\n"
      "      --table-format text|csv\n"
      "                           the table after the report (text, default) or alone as CSV\n"
      "                           with a header line: x, y, calculated, difference, weight\n"
      "      --json               print the full result as JSON instead of the report (JSON\n"
      "                           Lines, one object per file, for more than one DATAFILE)\n"
      "      --jsonl              JSON Lines also for one DATAFILE\n"
      "      --weights classic|relative|absolute\n"
      "                           how the weights scale the standard deviations: as the\n"
      "                           report (default), by their ratios only, or as 1/variance\n"
      "      --eval X[,X...]      the model at each X with its 95% confidence and prediction\n"
      "                           half-widths\n"
      "\n"
      "Reading the data:\n"
      "      --lenient            read a W/N data file as korval does (a point's numbers may\n"
      "                           span lines; text after them is ignored)\n"
      "      --plain              read a plain table even when line 1 is W or N (a plain table\n"
      "                           is read whenever line 1 is not W or N)\n"
      "  -x, --x-column COL       the table column of X: number from 1 or header name (1)\n"
      "  -y, --y-column COL       the table column of Y (2)\n"
      "  -w, --weight-column COL  the table column of the weights (none: no weights)\n"
      "  -j, --jobs N             fit N files at a time (default: one per processor)\n"
      "\n"
      "The graph (one DATAFILE):\n"
      "      --png FILE           also draw the graph into FILE (standard title unless --title)\n"
      "      --svg FILE           also draw the graph into FILE as an SVG drawing\n"
      "      --title TEXT         graph title\n"
      "      --horizontal A|B     horizontal variable for forms " +
      FormLetters(HasHorizontalTransform, ", ") +
      " (default B)\n"
      "      --adapter NAME       screen geometry of the PNG: cga, ega, vga (default), hercules,\n"
      "                           att, pc3270\n"
      "\n"
      "  -h, --help               show this text\n"
      "      --version            show the version\n"
      "\n"
      "Forms:\n";
  // One line per form, in the order of Forms(), from its menuLine.
  for (const Form& form : Forms()) text += "  " + std::string(form.menuLine) + "\n";
  text +=
      "\n"
      "Exit status: 0 done; 1 the data or the fit of a file was refused (message on standard\n"
      "error); 2 usage error.\n";
  return text;
}

}  // namespace korval
