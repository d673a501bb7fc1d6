#include "app/batch_options.h"

#include <array>
#include <vector>

#include "fit/forms.h"
#include "platform/graphics_adapter.h"
#include "ui/characters.h"

namespace korval {
namespace {

enum class Option {
  kForm,
  kDegree,
  kNotation,
  kTable,
  kJson,
  kPng,
  kSvg,
  kTitle,
  kHorizontal,
  kAdapter,
  kHelp,
  kVersion
};

struct OptionDefinition {
  Option option;
  char shortName;  // 0: long form only
  std::string_view longName;
  bool takesValue;
};

constexpr std::array<OptionDefinition, 12> kOptions = {{
    {Option::kForm, 'f', "form", true},
    {Option::kDegree, 'd', "degree", true},
    {Option::kNotation, 'n', "notation", true},
    {Option::kTable, 't', "table", false},
    {Option::kJson, 0, "json", false},
    {Option::kPng, 0, "png", true},
    {Option::kSvg, 0, "svg", true},
    {Option::kTitle, 0, "title", true},
    {Option::kHorizontal, 0, "horizontal", true},
    {Option::kAdapter, 0, "adapter", true},
    {Option::kHelp, 'h', "help", false},
    {Option::kVersion, 0, "version", false},
}};

const OptionDefinition* FindLong(std::string_view name) {
  for (const OptionDefinition& definition : kOptions) {
    if (definition.longName == name) return &definition;
  }
  return nullptr;
}

const OptionDefinition* FindShort(char name) {
  for (const OptionDefinition& definition : kOptions) {
    if (definition.shortName != 0 && definition.shortName == name) return &definition;
  }
  return nullptr;
}

// The one letter of `value`, capitalised, when it is one of `allowed`; otherwise 0.
char OneLetterOf(std::string_view value, std::string_view allowed) {
  if (value.size() != 1) return 0;
  const char letter = Capital(value[0]);
  return allowed.find(letter) == std::string_view::npos ? 0 : letter;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// The letters of the first and the last form, e.g. "A to J" (separator " to ").
std::string FormRange(std::string_view separator) {
  return Forms().front().letter + std::string(separator) + Forms().back().letter;
}

// The letters of the forms that are `wanted`, e.g. "E, F, I and J" (lastSeparator " and ").
std::string FormLetters(bool (*wanted)(const Form&), std::string_view lastSeparator) {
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

// Applies one option; the reason when its value is not allowed.
std::optional<std::string> Apply(Option option, std::string_view value, BatchOptions& options) {
  switch (option) {
    case Option::kForm:
      options.form = value.size() == 1 ? FindForm(Capital(value[0])) : nullptr;
      if (options.form == nullptr) {
        return "invalid form " + Quoted(value) + " (one letter " + FormRange(" to ") + ")";
      }
      break;
    case Option::kDegree:
      if (value.size() != 1 || value[0] < '1' || value[0] > '5') {
        return "invalid degree " + Quoted(value) + " (1 to 5)";
      }
      options.degree = value[0] - '0';
      break;
    case Option::kNotation: {
      const char letter = OneLetterOf(value, "DS");
      if (letter == 0) return "invalid notation " + Quoted(value) + " (D or S)";
      options.notation = static_cast<NumberNotation>(letter);
      break;
    }
    case Option::kTable:
      options.table = true;
      break;
    case Option::kJson:
      options.json = true;
      break;
    case Option::kPng:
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
      if (!GraphAdapterNamed(value)) {
        return "unknown adapter " + Quoted(value) + " (" + AdapterNameList(false) + ")";
      }
      options.adapter = std::string(value);
      break;
    case Option::kHelp:
      options.action = BatchAction::kHelp;
      break;
    case Option::kVersion:
      if (options.action != BatchAction::kHelp) options.action = BatchAction::kVersion;
      break;
  }
  return std::nullopt;
}

// The checks that need the whole command line.
std::optional<std::string> CheckComplete(const BatchOptions& options, int dataFiles) {
  if (dataFiles == 0) return "no DATAFILE given";
  if (options.form == nullptr) return "no form given (--form " + FormRange(" to ") + ")";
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
  if (options.horizontal == 'A' && !HasHorizontalTransform(*options.form)) {
    return "--horizontal A is for forms " + FormLetters(HasHorizontalTransform, " and ") + " only";
  }
  return std::nullopt;
}

}  // namespace

std::variant<BatchOptions, UsageError> ParseBatchCommandLine(
    std::span<const std::string_view> arguments) {
  BatchOptions options;
  int dataFiles = 0;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const auto nextValue = [&]() -> std::optional<std::string_view> {
      if (i + 1 == arguments.size()) return std::nullopt;
      return arguments[++i];
    };

    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      if (++dataFiles > 1) {
        return UsageError{"more than one DATAFILE (" + Quoted(options.dataFile) + " and " +
                          Quoted(argument) + ")"};
      }
      options.dataFile = std::string(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }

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
      if (auto error = Apply(definition->option, value, options)) return UsageError{*error};
      continue;
    }

    // A group of short options; one that takes a value ends the group.
    for (std::size_t k = 1; k < argument.size(); ++k) {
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
        k = argument.size();
      }
      if (auto error = Apply(definition->option, value, options)) return UsageError{*error};
    }
  }

  if (options.action != BatchAction::kFit) return options;
  if (auto error = CheckComplete(options, dataFiles)) return UsageError{*error};
  return options;
}

std::string BatchUsageText() {
  std::string text =
      "Usage: korval-fit [options] DATAFILE\n"
      "Fits the points of DATAFILE (a korval data file; - for standard input) to a functional\n"
      "form by least squares and prints the report of the fit.\n"
      "\n"
      "  -f, --form " +
      FormRange("..") +
      "          functional form (required)\n"
      "  -d, --degree 1..5        polynomial degree (form " +
      FormLetters(DegreeDecides, ", ") +
      " only; required there)\n"
      "  -n, --notation D|S       report notation: decimal (default) or scientific\n"
      "  -t, --table              append the table of experimental and calculated values\n"
      "      --json               print the full result as JSON instead of the report\n"
      "      --png FILE           also draw the graph into FILE (standard title unless --title)\n"
      "      --svg FILE           also draw the graph into FILE as an SVG drawing\n"
      "      --title TEXT         graph title\n"
      "      --horizontal A|B     horizontal variable for forms " +
      FormLetters(HasHorizontalTransform, ", ") +
      " (default B)\n"
      "      --adapter NAME       screen geometry of the PNG: cga, ega, vga (default), hercules,\n"
      "                           att, pc3270\n"
      "  -h, --help               show this text\n"
      "      --version            show the version\n"
      "\n"
      "Forms:\n";
  for (const Form& form : Forms()) text += "  " + std::string(form.menuLine) + "\n";
  text +=
      "\n"
      "Exit status: 0 done; 1 the data or the fit was refused (message on standard error);\n"
      "2 usage error.\n";
  return text;
}

}  // namespace korval
