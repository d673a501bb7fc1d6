// korval-fit on many files, plain tables, strict reading, CSV, predictions and weight
// conventions, run as a process.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dataset/data_reader.h"
#include "fit/fit_run.h"
#include "fit/uncertainty.h"
#include "support/forms.h"
#include "support/json_reader.h"
#include "support/korval_fit_process.h"
#include "support/temp_folder.h"
#include "ui/number_format.h"

namespace korval {
namespace {

// (Not through the origin: an intercept of 0 within rounding has no digits to print, which
// korval-fit says as a warning.)
constexpr std::string_view kLine = "N\r\n1 2.2\r\n2 3.9\r\n3 6.2\r\n4 8.1\r\n";
// Five points, all with Y above zero, fitted below to forms A, D, G and C.
constexpr std::string_view kCurve = "N\r\n1 2.2\r\n2 3.1\r\n3 5.3\r\n5 14\r\n6 26\r\n";
constexpr std::string_view kRefused = "N\r\n1 2.1\r\n2\r\n3 6.2\r\n";

// Each test gets a fresh TempFolder: File writes data into it, and Run passes the same folder to
// RunKorvalFitProcess.
class KorvalFitFilesTest : public testing::Test {
 protected:
  std::string File(std::string_view name, std::string_view bytes) {
    return folder_.Write(name, bytes);
  }
  ProgramRun Run(const std::vector<std::string>& arguments) {
    return RunKorvalFitProcess(folder_, arguments);
  }

  TempFolder folder_;
};

// The lines of a text, each without its line feed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  // Text after the last line feed fails the test; an empty text gives no lines and passes.
  EXPECT_EQ(start, text.size()) << "the text ends within a line";
  return lines;
}

TEST_F(KorvalFitFilesTest, ReportsFollowALineNamingTheirFileAndRefusalsGoToStandardError) {
  const std::string a = File("a.dat", kLine);
  const std::string b = File("b.dat", kRefused);
  const std::string c = File("c.dat", kCurve);
  // The refused b.dat sets the status to 1 but stops neither a nor c from being reported. Each
  // report follows a ==> name <== line and equals a run of that file alone.
  const ProgramRun all = Run({"-f", "A", a, b, c});
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(all.out, "==> " + a + " <==\r\n" + Run({"-f", "A", a}).out + "==> " + c + " <==\r\n" +
                         Run({"-f", "A", c}).out);
  // Refusals go to standard error with LF line ends, while the reports above use CRLF.
  EXPECT_EQ(all.err,
            "korval-fit: " + b + ": line 3: 1 number where a point of an N file has 2 (X Y)\n");
  EXPECT_EQ(Run({"-f", "A", a, c}).status, 0);
}

TEST_F(KorvalFitFilesTest, JsonOfManyFilesIsOneLinePerFileInArgumentOrder) {
  const std::string a = File("a.dat", kLine);
  // Quotes in the name check that the file member is escaped in the JSON and reads back unchanged.
  const std::string b = File("b \"quoted\".dat", kRefused);
  const std::string c = File("c.dat", kCurve);
  const ProgramRun all = Run({"--json", "-f", "A", a, b, c, "-"});
  EXPECT_EQ(all.status, 1);
  const std::vector<std::string> lines = Lines(all.out);
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& [line, file] : {std::pair{0, a}, std::pair{2, c}}) {
    // The object of the file alone, and its name.
    JsonValue expected = JsonReader::Read(Run({"--json", "-f", "A", file}).out);
    JsonValue named;
    named.text = file;
    named.kind = JsonValue::Kind::kString;
    // A single-file --json object has no file member, as checked at the end of this test, so it is
    // added here to make the member counts comparable.
    expected.members["file"] = named;
    const JsonValue json = JsonReader::Read(lines[static_cast<std::size_t>(line)]);
    EXPECT_EQ(json["file"].text, file);
    EXPECT_EQ(json.members.size(), expected.members.size());
    for (const auto& [name, value] : expected.members) {
      ASSERT_TRUE(json.Has(name)) << name;
      // Members are compared only by their number and their array length, not by text or array
      // contents.
      EXPECT_EQ(json[name].number, value.number) << name;
      EXPECT_EQ(json[name].items.size(), value.items.size()) << name;
    }
  }
  const JsonValue refused = JsonReader::Read(lines[1]);
  // A refused file's object holds just schema, file and error.
  EXPECT_EQ(refused.members.size(), 3u);
  EXPECT_EQ(refused["schema"].number, 1);
  EXPECT_EQ(refused["file"].text, b);
  EXPECT_EQ(refused["error"].text, "line 3: 1 number where a point of an N file has 2 (X Y)");
  // Standard input, empty here: a table without rows, too few points for a line.
  EXPECT_EQ(JsonReader::Read(lines[3])["file"].text, "standard input");
  EXPECT_TRUE(JsonReader::Read(lines[3]).Has("error"));

  // One file: the indented object as before, or with --jsonl one line naming the file.
  const ProgramRun one = Run({"--jsonl", "-f", "A", a});
  ASSERT_EQ(Lines(one.out).size(), 1u);
  EXPECT_EQ(JsonReader::Read(one.out)["file"].text, a);
  EXPECT_FALSE(JsonReader::Read(Run({"--json", "-f", "A", a}).out).Has("file"));
}

// Files fitted on several threads come out as on one, whatever order they finish in.
TEST_F(KorvalFitFilesTest, JobsKeepTheOrderOfTheArguments) {
  std::vector<std::string> arguments = {"--jsonl", "-f", "B", "-d", "2"};
  // The point count 3 + (k * 37) % 190 varies by file: k = 0 gives 3 points, k = 1 gives 40, k = 2
  // gives 77.
  for (int k = 0; k < 60; ++k) {
    std::string text = "N\n";
    // Files of different sizes, so that they take different times.
    for (int i = 1; i <= 3 + (k * 37) % 190; ++i) {
      // Y = k + 0.5 X + 0.01 X², so a form B fit of degree 2 (-d 2) gives k as its first
      // coefficient.
      text += std::to_string(i) + " " + std::to_string(k + 0.5 * i + 0.01 * i * i) + "\n";
    }
    // Files k = 3, 10, 17 and so on hold one number on their point line and are refused, so both
    // runs exit with 1.
    if (k % 7 == 3) text = "N\n1\n";
    arguments.push_back(File("f" + std::to_string(k) + ".dat", text));
  }
  // -j comes first, so the file names stay at index 5 onward of arguments, where the check below
  // finds them.
  const ProgramRun one = Run([&] {
    auto a = arguments;
    a.insert(a.begin(), {"-j", "1"});
    return a;
  }());
  const ProgramRun three = Run([&] {
    auto a = arguments;
    a.insert(a.begin(), {"-j", "3"});
    return a;
  }());
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(three.status, 1);
  // With three threads, standard output and standard error, refusals included, must equal the
  // one-thread run byte for byte.
  EXPECT_EQ(three.out, one.out);
  EXPECT_EQ(three.err, one.err);
  const std::vector<std::string> lines = Lines(three.out);
  ASSERT_EQ(lines.size(), 60u);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const JsonValue json = JsonReader::Read(lines[k]);
    EXPECT_EQ(json["file"].text, arguments[5 + k]);
    // Refused files have no coefficients to compare.
    if (k % 7 == 3) continue;
    EXPECT_NEAR(json["coefficients"].items[0].number, static_cast<double>(k), 1e-9);
  }
}

TEST_F(KorvalFitFilesTest, StrictReadingNamesTheLineAndLenientReadsAsKorval) {
  const std::string file = File("points.dat", kRefused);
  const ProgramRun strict = Run({"-f", "A", "--json", file});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out, "");
  EXPECT_EQ(strict.err,
            "korval-fit: " + file + ": line 3: 1 number where a point of an N file has 2 (X Y)\n");
  // As korval reads it: the 3 of line 4 completes the second point, the rest is ignored.
  const ProgramRun lenient = Run({"-f", "A", "--json", "--lenient", file});
  EXPECT_EQ(lenient.status, 0);
  const JsonValue json = JsonReader::Read(lenient.out);
  // Lenient reading gives the points (1, 2.1) and (2, 3).
  EXPECT_EQ(json["x"].items.size(), 2u);
  EXPECT_EQ(json["x"].items[1].number, 2);
  EXPECT_EQ(json["y"].items[1].number, 3);
}

TEST_F(KorvalFitFilesTest, PlainTablesByColumnNumberOrHeaderName) {
  // A comment line, a quoted header, a label column, a trailing comment on a row and a blank line,
  // all of which the reader must pass over.
  const std::string csv = File("run.csv",
                               "# a run\n"
                               "\"label\",\"time\",\"counts\",\"sigma2\"\n"
                               "a,1,2.2,0.5\n"
                               "b,2,3.1,0.25 # checked\n"
                               "\n"
                               "c,3,5.3,1\n");
  // Columns named by header and by number, with the value given after =, attached to the option,
  // or as the next argument, must give the same data.
  for (const auto& columns :
       {std::vector<std::string>{"-x", "time", "-y", "counts", "-w", "sigma2"},
        std::vector<std::string>{"--x-column=2", "-y3", "--weight-column", "4"}}) {
    std::vector<std::string> arguments = {"-f", "A", "--json", csv};
    arguments.insert(arguments.end(), columns.begin(), columns.end());
    const ProgramRun run = Run(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const JsonValue json = JsonReader::Read(run.out);
    // A weight column makes the fit weighted, like a W file.
    EXPECT_TRUE(json["weighted"].boolean);
    EXPECT_EQ(json["x"].items[2].number, 3);
    EXPECT_EQ(json["y"].items[1].number, 3.1);
    EXPECT_EQ(json["weights"].items[1].number, 0.25);
  }
  // Without column options the columns are 1 and 2: the labels are no numbers.
  const ProgramRun defaults = Run({"-f", "A", csv});
  EXPECT_EQ(defaults.status, 1);
  EXPECT_EQ(defaults.err, "korval-fit: " + csv + ": line 3: \"a\" is not a valid number\n");
  // A table is also read when line 1 is not W or N, or with --plain when it is.
  const std::string table = File("table.txt", "1 2\n2 4.1\n3 5.9\n");
  EXPECT_EQ(Run({"-f", "A", table}).status, 0);
  const std::string headed = File("headed.txt", "N values\n1 2\n2 4.1\n3 5.9\n");
  // With --plain, the N line is read as a header, so values names its second column.
  EXPECT_EQ(Run({"-f", "A", "--plain", "-y", "values", headed}).status, 0);
}

TEST_F(KorvalFitFilesTest, ResidualTableAsCsv) {
  const std::string a = File("a.dat", "N\r\n1 2\r\n2 4.5\r\n3 5.5\r\n");
  const ProgramRun one = Run({"-f", "A", "--table-format", "csv", a});
  EXPECT_EQ(one.status, 0);
  // For (1, 2), (2, 4.5), (3, 5.5) the line is 0.5 + 1.75 x. The calculated values are 2.25, 4 and
  // 5.75, and each difference is calculated minus y: 0.25, -0.5, 0.25.
  EXPECT_EQ(one.out,
            "x,y,calculated,difference,weight\r\n"
            "1,2,2.25,0.25,1\r\n"
            "2,4.5,4,-0.5,1\r\n"
            "3,5.5,5.75,0.25,1\r\n");
  // The comma in this name forces the file column to quote it.
  const std::string b = File("b,2.dat", "W\r\n1 1 2\r\n2 3 1\r\n");
  // Upper-case CSV after = shows the value is matched without regard to case.
  const ProgramRun two = Run({"-f", "D", "--table-format=CSV", a, b});
  EXPECT_EQ(two.status, 0);
  const std::vector<std::string> lines = Lines(two.out);
  // One header row, then three rows from a and two from b, all in one table with a leading file
  // column.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "file,x,ln(y),calculated,difference,weight\r");
  EXPECT_EQ(lines[1].substr(0, a.size() + 3), a + ",1,");
  EXPECT_EQ(lines[5].substr(0, b.size() + 5), "\"" + b + "\",2,");
  // Each row ends with its weight, 1 here, followed by the CR of its CRLF.
  EXPECT_EQ(lines[5].substr(lines[5].size() - 3), ",1\r");
}

struct InProcessFit {
  DataSet data;
  FitResult result;
};

// Reads the bytes with default options and fits them in this process, giving the values the
// program's output must equal.
InProcessFit FitOf(std::string_view bytes, char form, int parameterCount = 0) {
  InProcessFit fit;
  TextSource source(bytes);
  fit.data = ReadData(source, {}).data;
  FitWorkspace workspace;
  EXPECT_EQ(RunFit(fit.data, FormOf(form), parameterCount, fit.result, workspace),
            FitStatus::kFitted);
  return fit;
}

TEST_F(KorvalFitFilesTest, PredictionsInJsonAndAsATableAfterTheReport) {
  const std::string file = File("curve.dat", kCurve);
  for (const char form : {'A', 'D', 'G', 'C'}) {
    SCOPED_TRACE(form);
    const InProcessFit fit = FitOf(kCurve, form);
    // Predictions are compared with Predict on the in-process fit under the classic weight
    // convention, since no --weights is given.
    const FitUncertainty u = ComputeUncertainty(fit.data, fit.result, WeightConvention::kClassic);
    const std::vector<double> xs = {0.5, 4, 10};
    const ProgramRun json =
        Run({"-f", std::string(1, form), "--json", "--eval", "0.5,4,1E1", file});
    ASSERT_EQ(json.status, 0) << json.err;
    const JsonValue whole = JsonReader::Read(json.out);
    const JsonValue& predictions = whole["predictions"];
    ASSERT_EQ(predictions.items.size(), xs.size());
    for (std::size_t k = 0; k < xs.size(); ++k) {
      const Prediction p = Predict(fit.result, u, xs[k]);
      const JsonValue& got = predictions.items[k];
      for (const auto& [name, expected] :
           {std::pair{"x", p.x}, std::pair{"value", p.value},
            std::pair{"confidenceHalfWidth", p.confidenceHalfWidth},
            std::pair{"predictionHalfWidth", p.predictionHalfWidth}, std::pair{"y", p.y},
            std::pair{"confidenceLower", p.confidenceLower},
            std::pair{"confidenceUpper", p.confidenceUpper},
            std::pair{"predictionLower", p.predictionLower},
            std::pair{"predictionUpper", p.predictionUpper}}) {
        // Values Predict leaves as NaN must appear as JSON null, not as a number.
        if (std::isnan(expected)) {
          EXPECT_EQ(got[name].kind, JsonValue::Kind::kNull) << name;
        } else {
          EXPECT_EQ(got[name].number, expected) << name;
        }
      }
    }
    const ProgramRun text = Run({"-f", std::string(1, form), "--eval", "4", file});
    ASSERT_EQ(text.status, 0);
    const Prediction p = Predict(fit.result, u, 4);
    // The text row holds x in a fixed-width field, then the value in the report's column format;
    // the leading CRLF pins the row to a line start.
    const std::string row =
        "      4.00000   " + FormatColumnValue(p.value, NumberNotation::kDecimal);
    EXPECT_NE(text.out.find("\r\n" + row), std::string::npos) << text.out;
    // Of the four forms tried, only D and G print the section of the same intervals in Y.
    EXPECT_EQ(text.out.find("THE SAME INTERVALS IN Y") != std::string::npos,
              form == 'D' || form == 'G');
  }
}

TEST_F(KorvalFitFilesTest, WeightConventionsInTheReportAndTheJson) {
  constexpr std::string_view kWeighted = "W\r\n1 2.2 4\r\n2 3.1 1\r\n3 5.3 0.5\r\n4 7.9 2\r\n";
  const std::string file = File("weighted.dat", kWeighted);
  const InProcessFit fit = FitOf(kWeighted, 'A');
  // For each convention, the uncertainties computed in process must appear both in the report row
  // of B and in the JSON.
  for (const auto& [name, convention] : {std::pair{"relative", WeightConvention::kRelative},
                                         std::pair{"absolute", WeightConvention::kAbsolute}}) {
    SCOPED_TRACE(name);
    const FitUncertainty u = ComputeUncertainty(fit.data, fit.result, convention);
    const ProgramRun report = Run({"-f", "A", "--weights", name, file});
    ASSERT_EQ(report.status, 0);
    const auto value = [](double v) { return FormatColumnValue(v, NumberNotation::kDecimal); };
    EXPECT_NE(
        report.out.find("     B             " + value(fit.result.coefficients[1]) + "      " +
                        value(u.stdDevs[1]) + "            " + value(u.halfWidths[1]) + "\r\n"),
        std::string::npos)
        << report.out;
    const JsonValue json =
        JsonReader::Read(Run({"-f", "A", "--json", "--weights", name, file}).out);
    EXPECT_EQ(json["weightConvention"].text, name);
    EXPECT_EQ(json["coefficientStdDevs"].items[1].number, u.stdDevs[1]);
    // covariance[0][1] is the off-diagonal entry for the first two coefficients.
    EXPECT_EQ(json["covariance"].items[0].items[1].number, u.covariance[0][1]);
  }
}

}  // namespace
}  // namespace korval
