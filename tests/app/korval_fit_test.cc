// korval-fit run as a process: exit statuses, messages, the report bytes against the
// interactive report, and the JSON read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "dataset/data_file.h"
#include "dialogue/report_dialogue.h"
#include "fit/fit_run.h"
#include "report/fit_messages.h"
#include "report/fit_report.h"
#include "support/forms.h"
#include "support/json_reader.h"
#include "support/korval_fit_process.h"
#include "support/screen_console.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

// Reads a NIST reference file whole, as text, from under KORVAL_REFERENCE_DIR.
std::string ReferenceData(const std::string& name) {
  return TempFolder::Read(std::string(KORVAL_REFERENCE_DIR) + "/nist/" + name + ".dat");
}

// Five points growing roughly like e^X.
constexpr std::string_view kGrowingPoints =
    "N\r\n0.5 1.3\r\n1 2.9\r\n2 7.4\r\n3.5 30.2\r\n5 121.5\r\n";
// An exponential fit of these does not converge in 30 iterations.
constexpr std::string_view kNoConvergencePoints = "N\r\n3 12\r\n3 3\r\n6 4\r\n";

class KorvalFitTest : public testing::Test {
 protected:
  // Runs the built program with `arguments`; {file} in an argument becomes the path of a data
  // file holding `data`. Standard input holds `input`.
  ProgramRun Run(std::vector<std::string> arguments, std::string_view data = {},
                 std::string_view input = {}) {
    // The data file is written on every call, even with empty data, so {file} and DataPath name a
    // file that exists.
    const std::string dataPath = folder_.Write("data.dat", data);
    for (std::string& argument : arguments) {
      if (argument == "{file}") argument = dataPath;
    }
    // Standard input comes from cat of a file, so the process reads exactly `input` and then end
    // of file.
    const std::string inputPath = folder_.Write("input", input);
    return RunKorvalFitProcess(folder_, arguments, "cat " + ShellQuoted(inputPath));
  }

  // The same path that replaces {file}, used to build the expected messages.
  std::string DataPath() const { return folder_.Path("data.dat"); }

  TempFolder folder_;
};

struct Fit {
  DataSet data;
  FitResult result;
};

// Fits the file in this process; the program's report and JSON must equal these values.
Fit FitInProcess(std::string_view file, char form, int parameterCount) {
  Fit fit;
  fit.data = ReadDataFile(file).data;
  FitWorkspace workspace;
  EXPECT_EQ(RunFit(fit.data, FormOf(form), parameterCount, fit.result, workspace),
            FitStatus::kFitted);
  return fit;
}

// What the interactive report wrote to the screen: its body, and with `table` the first page
// of its table (all of the table for fewer than 23 points).
std::string ScreenReport(const Fit& fit, char notation, bool table) {
  ScreenConsole console;
  Printer printer("/dev/null");
  // Key script: the notation letter, a space for the key awaited after the body, then Y or N for
  // the table.
  console.PressKeys(std::string("S") + notation + " " + (table ? "Y" : "N"));
  // The script runs out before the dialogue ends, so ShowFitReport must throw ScriptExhausted; the
  // transcript up to that point is what gets compared.
  EXPECT_THROW(ShowFitReport(console, printer, fit.data.x, fit.data.count, fit.result),
               ScriptExhausted);
  const std::string transcript = console.TakeTranscript();
  // Returns the text after the first `after` found from `from`, up to the next continue prompt.
  const auto between = [&](const std::string& after, std::size_t from) {
    const std::size_t start = transcript.find(after, from) + after.size();
    return transcript.substr(start, transcript.find("Press any key to continue...", start) - start);
  };
  const std::string body =
      between(std::string("ENTER D OR S TO INDICATE YOUR CHOICE: ") + notation + "\r\n", 0);
  if (!table) return body;
  // The table search starts past the body, so only a prompt that follows it is matched.
  return body + between("(Y/N)? Y\r\n", transcript.find(body) + body.size());
}

TEST_F(KorvalFitTest, ReportIsTheBodyOfTheScreenReportByteForByte) {
  const std::string pontius = ReferenceData("Pontius");
  const Fit fit = FitInProcess(pontius, 'B', 3);
  for (const char notation : {'D', 'S'}) {
    // The process gets form B with -d 2, and the in-process fit gets 3 parameters; the report must
    // equal the screen body in both notations.
    const ProgramRun run =
        Run({"-f", "B", "-d", "2", "-n", std::string(1, notation), "{file}"}, pontius);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ScreenReport(fit, notation, false)) << notation;
  }
}

TEST_F(KorvalFitTest, TableFollowsTheBodyAsOnTheScreenAlsoFromStandardInput) {
  const std::string expected = ScreenReport(FitInProcess(kGrowingPoints, 'D', 0), 'S', true);
  EXPECT_NE(expected.find("Ln Y(Calc)-Ln Y(Exp)"), std::string::npos);
  // Options spelled apart here and bundled as -tfD below must act alike, and reading - from
  // standard input must match reading the file.
  const ProgramRun fromFile = Run({"--table", "-f", "D", "-nS", "{file}"}, kGrowingPoints);
  EXPECT_EQ(fromFile.status, 0);
  EXPECT_EQ(fromFile.out, expected);
  const ProgramRun fromInput = Run({"-tfD", "-nS", "-"}, {}, kGrowingPoints);
  EXPECT_EQ(fromInput.status, 0);
  EXPECT_EQ(fromInput.out, expected);
}

// The first `count` values, as the list of the JSON holds them.
void ExpectSameNumbers(const JsonValue& list, std::span<const double> values, int count,
                       const std::string& name) {
  ASSERT_EQ(list.kind, JsonValue::Kind::kArray) << name;
  // The list must hold exactly count items; entries of the span past count are not looked at.
  ASSERT_EQ(list.items.size(), static_cast<std::size_t>(count)) << name;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    EXPECT_EQ(list.items[i].number, values[i]) << name << " " << i;
  }
}

// The fields of every fit's JSON and the `extra` ones, sorted.
std::vector<std::string> FieldsWith(std::vector<std::string> extra) {
  // The 21 fields every fit writes. After sorting, the comparison with MemberNames below expects
  // the members to come out in this same sorted order.
  extra.insert(extra.end(), {"adjustedRSquared",
                             "calculatedValues",
                             "coefficientStdDevs",
                             "coefficients",
                             "confidenceHalfWidths",
                             "count",
                             "covariance",
                             "degreesOfFreedom",
                             "dependentValues",
                             "differences",
                             "equation",
                             "form",
                             "parameterCount",
                             "rSquared",
                             "residualSumOfSquares",
                             "schema",
                             "weightConvention",
                             "weighted",
                             "weights",
                             "x",
                             "y"});
  std::sort(extra.begin(), extra.end());
  return extra;
}

std::vector<std::string> MemberNames(const JsonValue& object) {
  std::vector<std::string> names;
  for (const auto& member : object.members) names.push_back(member.first);
  return names;
}

TEST_F(KorvalFitTest, JsonHoldsEveryFieldAndReadsBackToTheSameDoubles) {
  const std::string pontius = ReferenceData("Pontius");
  const Fit fit = FitInProcess(pontius, 'B', 3);
  // The lower-case b shows the form letter is accepted in either case, and {file} placed first
  // shows DATAFILE may come before options.
  const ProgramRun run = Run({"{file}", "--json", "-f", "b", "-d", "2"}, pontius);
  ASSERT_EQ(run.status, 0) << run.err;
  const JsonValue json = JsonReader::Read(run.out);
  EXPECT_EQ(MemberNames(json),
            FieldsWith({"correlation", "estimatedRelativeErrors", "pointStdDev"}));
  const FitResult& r = fit.result;
  const int count = fit.data.count;
  EXPECT_EQ(json["form"].text, "B");
  EXPECT_EQ(json["parameterCount"].number, 3);
  EXPECT_EQ(json["count"].number, count);
  ExpectSameNumbers(json["coefficients"], r.coefficients, 3, "coefficients");
  ExpectSameNumbers(json["coefficientStdDevs"], r.coefficientStdDevs, 3, "coefficientStdDevs");
  ExpectSameNumbers(json["confidenceHalfWidths"], r.confidenceHalfWidths, 3,
                    "confidenceHalfWidths");
  ExpectSameNumbers(json["estimatedRelativeErrors"], r.estimatedRelativeErrors, 3,
                    "estimatedRelativeErrors");
  // Exact equality means the JSON carries enough digits to read back to the same double.
  EXPECT_EQ(json["pointStdDev"].number, r.pointStdDev);
  EXPECT_EQ(json["correlation"].number, r.correlation);
  EXPECT_EQ(json["residualSumOfSquares"].number, r.residualSumOfSquares);
  ExpectSameNumbers(json["dependentValues"], r.dependentValues, count, "dependentValues");
  ExpectSameNumbers(json["calculatedValues"], r.calculatedValues, count, "calculatedValues");
  ExpectSameNumbers(json["differences"], r.differences, count, "differences");
}

TEST_F(KorvalFitTest, JsonOfAnExponentialFitHasItsIterationsAndNoStatisticsOfThePoints) {
  // Form C on these points stops after 30 iterations without converging, yet the program exits
  // with 0.
  const Fit fit = FitInProcess(kNoConvergencePoints, 'C', 0);
  const ProgramRun run = Run({"-f", "C", "--json", "{file}"}, kNoConvergencePoints);
  EXPECT_EQ(run.status, 0);
  // The fit's own message stays readable, as a warning.
  EXPECT_EQ(run.err, "korval-fit: " + DataPath() +
                         ": IN EXPONENTIAL FITTING PROCEDURE NO CONVERGENCE WAS OBTAINED IN 30\n"
                         "ITERATIONS.   Final values after 30 iterations returned as results.\n");
  const JsonValue json = JsonReader::Read(run.out);
  // The exponential fit adds its iteration count and how iteration ended, and lacks the three
  // point statistics of the form B fit above.
  EXPECT_EQ(MemberNames(json), FieldsWith({"iterationEnd", "iterations"}));
  EXPECT_EQ(json["iterations"].number, 30);
  EXPECT_EQ(json["iterationEnd"].text, "no-convergence");
  ExpectSameNumbers(json["coefficients"], fit.result.coefficients, 2, "coefficients");
  EXPECT_EQ(json["residualSumOfSquares"].number, fit.result.residualSumOfSquares);
}

TEST_F(KorvalFitTest, CorrelationWithoutValueIsNullInJsonAndUndefinedInTheReport) {
  // Equal Y values leave the correlation coefficient without a value.
  const std::string_view level = "N\r\n1 5\r\n2 5\r\n3 5\r\n";
  const ProgramRun json = Run({"-f", "A", "--json", "{file}"}, level);
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(JsonReader::Read(json.out)["correlation"].kind, JsonValue::Kind::kNull);
  const ProgramRun report = Run({"-f", "A", "{file}"}, level);
  EXPECT_NE(report.out.find("The correlation coefficient for the fit is   undefined.\r\n"),
            std::string::npos);
}

TEST_F(KorvalFitTest, UsageErrorsExitWithTwoAndExplainOnStandardError) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "korval-fit: no DATAFILE given\nTry 'korval-fit --help' for more information.\n"},
      {{"-f", "K", "{file}"},
       "korval-fit: invalid form 'K' (one letter A to J)\n"
       "Try 'korval-fit --help' for more information.\n"},
      {{"-f", "A", "--adapter", "cga", "{file}"},
       "korval-fit: --adapter needs --png\nTry 'korval-fit --help' for more information.\n"},
  };
  for (const auto& [arguments, message] : cases) {
    const ProgramRun run = Run(arguments, kGrowingPoints);
    // Usage errors exit with 2, print a hint to --help, and write nothing to standard output.
    EXPECT_EQ(run.status, 2) << message;
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(KorvalFitTest, HelpAndVersionExitWithZero) {
  const ProgramRun help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  // 40 is the length of the whole first line with its LF; help text ends lines with LF, not CRLF.
  EXPECT_EQ(help.out.substr(0, 40), "Usage: korval-fit [options] DATAFILE...\n");
  EXPECT_NE(help.out.find("  J.  Y = A + B*Ln(x)\n"), std::string::npos);
  const ProgramRun version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // The first 11 characters are the program name and a space, before the version.
  EXPECT_EQ(version.out.substr(0, 11), "korval-fit ");
}

// Points close together far from X = 0, whose fit to form F the data do not determine to
// every printed digit: the report and its JSON, and a warning with the estimated errors.
TEST_F(KorvalFitTest, DigitsTheDataDoNotAllowAreAWarning) {
  const std::string far =
      TempFolder::Read(std::string(KORVAL_REFERENCE_DIR) + "/conditioning/far.dat");
  const Fit fit = FitInProcess(far, 'F', 0);
  // The in-process fit must itself doubt its digits first, so the checks below test the program
  // rather than the data.
  ASSERT_TRUE(DigitsInDoubt(fit.result));
  std::string warning = "korval-fit: " + DataPath() + ": ";
  // The program and file name prefix the message once, and every message line ends with LF.
  for (const std::string& line : DigitsInDoubtMessage(fit.result)) warning += line + "\n";
  const ProgramRun report = Run({"-f", "F", "{file}"}, far);
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.out, ScreenReport(fit, 'D', false));
  EXPECT_EQ(report.err, warning);
  const ProgramRun json = Run({"-f", "F", "--json", "{file}"}, far);
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.err, warning);
  const JsonValue values = JsonReader::Read(json.out);
  ExpectSameNumbers(values["estimatedRelativeErrors"], fit.result.estimatedRelativeErrors, 3,
                    "estimatedRelativeErrors");
  for (const JsonValue& error : values["estimatedRelativeErrors"].items) {
    EXPECT_GT(error.number, 1e-6);
  }
}

struct RefusalCase {
  std::vector<std::string> arguments;
  std::string data;
  std::string message;  // after "korval-fit: FILE: "
};

TEST_F(KorvalFitTest, RefusedDataAndFitsExitWithOneAndNameTheFile) {
  std::string tooMany = "N\r\n";
  // 201 points, one past the 200 a fit can take.
  for (int i = 1; i <= 201; ++i) tooMany += std::to_string(i) + " 1\r\n";
  // One case each for: a bad first line, a decimal comma, too many points, Y below zero for form
  // D, a degree too large for 3 points, a negative weight, all X equal, and an overflow from Y of
  // 1E308.
  const RefusalCase cases[] = {
      {{"-f", "A", "--lenient", "{file}"},
       "X\r\n1 2\r\n",
       "line 1: the first line must begin with W (weighting factors follow each point) or N "
       "(they do not)\n"},
      {{"-f", "A", "{file}"}, "N\r\n1 2\r\n3 1,5\r\n", "line 3: \"1,5\" is not a valid number\n"},
      {{"-f", "A", "{file}"},
       tooMany,
       "the file holds more than 200 points, the most a fit can take\n"},
      {{"-f", "D", "{file}"},
       "N\r\n1 2\r\n2 -1\r\n3 4\r\n",
       "POINT 2 (X = 2.0000E+0000, Y = -1.0000E+0000) IS OUTSIDE THE DOMAIN\n"
       "OF THIS FUNCTIONAL FORM: Y MUST BE GREATER THAN 0.\n"},
      {{"-f", "B", "-d", "3", "{file}"},
       "N\r\n1 2\r\n2 3\r\n3 5\r\n",
       "YOUR CHOICE FOR THE MAXIMUM POWER OF X IN THE POLYNOMIAL IS TOO LARGE FOR\n"
       "THE NUMBER OF POINTS IN YOUR DATA SET.  REDUCE IT TO AT LEAST ONE LESS THAN\n"
       "THE NUMBER OF POINTS IN YOUR DATA SET.\n"},
      {{"-f", "A", "{file}"},
       "W\r\n1 2 1\r\n2 3 -1\r\n3 5 1\r\n",
       "POINT 2 (X = 2.0000E+0000, Y = 3.0000E+0000) HAS A NEGATIVE WEIGHT,\n"
       "-1.0000E+0000. A WEIGHT MUST BE 0 OR GREATER.\n"},
      {{"-f", "A", "{file}"}, "N\r\n0 2\r\n0 3\r\n0 5\r\n", "ERROR: Matrix is singular.\n"},
      {{"-f", "A", "{file}"},
       "N\r\n1 1E308\r\n2 1E308\r\n3 1E308\r\n",
       "THE FIT COULD NOT BE COMPLETED: A NUMBER TOO LARGE FOR THE PROGRAM\n"
       "(> 1.7E+308) AROSE.\n"},
  };
  // Every refusal exits with 1, writes nothing to standard output, and prefixes its message with
  // the data file's path.
  for (const RefusalCase& c : cases) {
    const ProgramRun run = Run(c.arguments, c.data);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_EQ(run.err, "korval-fit: " + DataPath() + ": " + c.message);
    EXPECT_EQ(run.out, "");
  }
  const ProgramRun missing = Run({"-f", "A", folder_.Path("missing.dat")});
  EXPECT_EQ(missing.status, 1);
  // Only the start is compared: 12 is the length of "korval-fit: " and 17 of ": cannot be read:".
  EXPECT_EQ(missing.err.substr(0, 12 + folder_.Path("missing.dat").size() + 17),
            "korval-fit: " + folder_.Path("missing.dat") + ": cannot be read:");
}

}  // namespace
}  // namespace korval
