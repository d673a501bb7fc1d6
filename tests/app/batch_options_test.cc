// The command line of korval-fit: what is accepted, and why the rest is refused.
#include "app/batch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korval {
namespace {

using Arguments = std::vector<std::string_view>;

// One place where the tests call ParseBatchCommandLine.
std::variant<BatchOptions, UsageError> Parse(const Arguments& arguments) {
  return ParseBatchCommandLine(arguments);
}

// A refusal becomes a test failure with its message and returns default BatchOptions, so the
// checks that follow fail on defaults instead of std::get throwing.
BatchOptions Accepted(const Arguments& arguments) {
  const auto parsed = Parse(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    ADD_FAILURE() << "refused: " << error->message;
    return {};
  }
  return std::get<BatchOptions>(parsed);
}

// One accepted command line and the values it must produce; dataFile is the only data file
// expected.
struct AcceptedCase {
  Arguments arguments;
  char form;
  int degree;
  NumberNotation notation;
  bool table;
  bool json;
  std::string dataFile;
};

TEST(BatchOptionsTest, AcceptsOptionsInEitherSpellingAndAnyOrder) {
  const auto D = NumberNotation::kDecimal;
  const auto S = NumberNotation::kScientific;
  // The cases cover a separate value, --name=value, options after the file, bundled short flags
  // (-tfB sets table and form B), an attached value (-d2), "-" as a file name, "--" ending the
  // options so "-data" is a file, and a repeated -n where the last wins; lowercase letters come
  // back as capitals.
  const AcceptedCase cases[] = {
      {{"-f", "A", "data.dat"}, 'A', 0, D, false, false, "data.dat"},
      {{"data.dat", "--form=b", "--degree", "3", "-n", "s", "-t"},
       'B',
       3,
       S,
       true,
       false,
       "data.dat"},
      {{"-tfB", "-d2", "--json", "-"}, 'B', 2, D, true, true, "-"},
      {{"--notation=S", "--table", "-fj", "x"}, 'J', 0, S, true, false, "x"},
      {{"-f", "c", "--", "-data"}, 'C', 0, D, false, false, "-data"},
      {{"-n", "S", "-n", "D", "-f", "G", "x"}, 'G', 0, D, false, false, "x"},
  };
  for (const AcceptedCase& c : cases) {
    const BatchOptions options = Accepted(c.arguments);
    EXPECT_EQ(options.action, BatchAction::kFit);
    ASSERT_NE(options.form, nullptr);
    EXPECT_EQ(options.form->letter, c.form);
    EXPECT_EQ(options.degree, c.degree);
    EXPECT_EQ(options.notation, c.notation);
    EXPECT_EQ(options.table, c.table);
    EXPECT_EQ(options.json, c.json);
    // Each case names exactly one data file.
    EXPECT_EQ(options.dataFiles, std::vector<std::string>{c.dataFile});
    // No case passes --png, so none may set it.
    EXPECT_FALSE(options.png);
  }
}

TEST(BatchOptionsTest, HelpAndVersionNeedNothingElse) {
  // Help needs neither form nor data file and takes precedence over --version in either order.
  EXPECT_EQ(Accepted({"--help"}).action, BatchAction::kHelp);
  EXPECT_EQ(Accepted({"-h", "-f", "B"}).action, BatchAction::kHelp);
  EXPECT_EQ(Accepted({"--version"}).action, BatchAction::kVersion);
  EXPECT_EQ(Accepted({"--version", "--help"}).action, BatchAction::kHelp);
}

TEST(BatchOptionsTest, GraphOptionsAreCheckedAndKept) {
  // Graph options are accepted only together with --png; the lowercase horizontal 'a' is kept as
  // 'A', the adapter as typed.
  const BatchOptions options = Accepted({"-f", "E", "--title", "Decay", "--horizontal", "a",
                                         "--adapter=ega", "--png", "out.png", "x"});
  EXPECT_EQ(options.png, "out.png");
  EXPECT_EQ(options.title, "Decay");
  EXPECT_EQ(options.horizontal, 'A');
  EXPECT_EQ(options.adapter, "ega");
}

TEST(BatchOptionsTest, RefusesWhatCannotBeUsedAndSaysWhy) {
  // Each refused line is paired with its exact message; {} reports the missing DATAFILE rather
  // than the form, so that check comes first, and in -tq the t is taken and the q reported as
  // "-q".
  const std::pair<Arguments, std::string> cases[] = {
      {{}, "no DATAFILE given"},
      {{"-f", "A"}, "no DATAFILE given"},
      {{"x"}, "no form given (--form A to J)"},
      {{"-f", "K", "x"}, "invalid form 'K' (one letter A to J)"},
      {{"-f", "AB", "x"}, "invalid form 'AB' (one letter A to J)"},
      {{"--form=", "x"}, "invalid form '' (one letter A to J)"},
      {{"-f", "B", "x"}, "form B needs --degree 1 to 5"},
      {{"-f", "A", "-d", "2", "x"}, "--degree is for form B only"},
      {{"-f", "B", "-d", "6", "x"}, "invalid degree '6' (1 to 5)"},
      {{"-f", "B", "-d0", "x"}, "invalid degree '0' (1 to 5)"},
      {{"-f", "B", "-d", "2.0", "x"}, "invalid degree '2.0' (1 to 5)"},
      {{"-f", "A", "-n", "X", "x"}, "invalid notation 'X' (D or S)"},
      {{"-f", "A", "--title", "T", "x"}, "--title needs --png"},
      {{"-f", "E", "--horizontal", "A", "x"}, "--horizontal needs --png"},
      {{"-f", "A", "--adapter", "cga", "x"}, "--adapter needs --png"},
      {{"-f", "D", "--png", "g.png", "--horizontal", "A", "x"},
       "--horizontal A is for forms E, F, I and J only"},
      {{"-f", "A", "-", "x", "-"}, "standard input (-) can be read only once"},
      {{"-f", "A", "--png", "g.png", "x", "y"}, "--png draws the graph of one DATAFILE only"},
      {{"-f", "A", "--svg", "g.svg", "x", "y"}, "--svg draws the graph of one DATAFILE only"},
      {{"-f", "A", "--lenient", "--plain", "x"},
       "--lenient is for W/N data files; not with --plain, -x, -y or -w"},
      {{"-f", "A", "-y", "3", "--lenient", "x"},
       "--lenient is for W/N data files; not with --plain, -x, -y or -w"},
      {{"-f", "A", "-x", "0", "x"}, "invalid column '0' (numbers count from 1)"},
      {{"-f", "A", "--x-column=", "x"}, "-x needs a column number or name"},
      {{"-f", "A", "-j", "0", "x"}, "invalid number of jobs '0' (1 to 1024)"},
      {{"-f", "A", "-j", "1025", "x"}, "invalid number of jobs '1025' (1 to 1024)"},
      {{"-f", "A", "-j", "two", "x"}, "invalid number of jobs 'two' (1 to 1024)"},
      {{"-f", "A", "--weights", "scaled", "x"},
       "invalid weight convention 'scaled' (classic, relative or absolute)"},
      {{"-f", "A", "--eval", "1,,2", "x"}, "invalid X '' in --eval (numbers separated by commas)"},
      {{"-f", "A", "--eval", "1,2;3", "x"},
       "invalid X '2;3' in --eval (numbers separated by commas)"},
      {{"-f", "A", "--table-format", "tsv", "x"}, "invalid table format 'tsv' (text or csv)"},
      {{"-f", "A", "--table-format", "csv", "--json", "x"},
       "--table-format csv and JSON exclude each other"},
      {{"-f", "A", "--table-format", "csv", "--jsonl", "x"},
       "--table-format csv and JSON exclude each other"},
      {{"-f", "A", "--table-format", "csv", "--eval", "1", "x"},
       "--eval is not written with --table-format csv"},
      {{"--bogus", "x"}, "unknown option '--bogus'"},
      {{"-f", "A", "-tq", "x"}, "unknown option '-q'"},
      {{"-f"}, "option -f needs a value"},
      {{"x", "--form"}, "option --form needs a value"},
      {{"--json=yes", "-f", "A", "x"}, "option --json takes no value"},
      {{"-f", "A", "--horizontal", "C", "x"}, "invalid horizontal variable 'C' (A or B)"},
      {{"-f", "A", "--adapter", "svga", "x"},
       "unknown adapter 'svga' (cga, ega, vga, hercules, att or pc3270)"},
      {{"-f", "A", "--png=", "x"}, "--png needs a file name"},
  };
  for (const auto& [arguments, message] : cases) {
    const auto parsed = Parse(arguments);
    // The streamed message names the case that was wrongly accepted, and ASSERT stops the test
    // there.
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << message;
    EXPECT_EQ(std::get<UsageError>(parsed).message, message);
  }
}

// Every split of a valid command line into arguments, with bytes changed one at a time, is
// either accepted or refused with a reason; nothing else happens.
TEST(BatchOptionsTest, MangledCommandLinesAreAcceptedOrRefusedWithAReason) {
  // A valid line using bundled flags, attached values, --png= and "--" before the file.
  const std::string line = "-tfB -d2 --notation=S --png=a.png -- x.dat";
  for (std::size_t at = 0; at < line.size(); ++at) {
    // A blank splits a word or leaves an empty one; '-', '=', 'B' and NUL turn words into other,
    // often malformed, options or values.
    for (const char replacement : {' ', '-', '=', 'B', '\0'}) {
      std::string mangled = line;
      mangled[at] = replacement;
      std::vector<std::string> words;
      std::size_t start = 0;
      // Splits on every blank, so two blanks in a row give an empty argument, and a blank at
      // either end gives an empty first or last one.
      for (std::size_t end; (end = mangled.find(' ', start)) != std::string::npos;
           start = end + 1) {
        words.push_back(mangled.substr(start, end - start));
      }
      words.push_back(mangled.substr(start));
      // The string_views point into words, which lives until the end of this iteration.
      const Arguments arguments(words.begin(), words.end());
      const auto parsed = Parse(arguments);
      if (const auto* error = std::get_if<UsageError>(&parsed)) {
        EXPECT_FALSE(error->message.empty());
      } else {
        const BatchOptions& options = std::get<BatchOptions>(parsed);
        // Every accepted variant must still have a form; the mangled line is streamed to show
        // which one failed.
        EXPECT_NE(options.form, nullptr) << mangled;
      }
    }
  }
}

}  // namespace
}  // namespace korval
