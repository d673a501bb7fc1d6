// The results report: its body and table as they appear on the screen and in a print job, the
// paging, and the question cycle.
#include "report/fit_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/report_dialogue.h"
#include "fit/fit_run.h"
#include "report/text_buffer.h"
#include "support/forms.h"
#include "support/screen_console.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

using Rows = std::vector<std::string>;

// The key-wait prompt. WholeScreen callers append it as the last row they expect, and TablePages
// splits a transcript on it, so the exact text matters to both.
constexpr std::string_view kPressAnyKey = "Press any key to continue...";
// The screen tests expect its first 80 characters on row 1 and the rest to wrap onto row 2. The
// transcript and print tests expect it whole, followed by CR LF.
constexpr std::string_view kYHeading =
    "     X                   Y(Exp)                Y(Calc)          Y(Calc) - Y(Exp) ";

// The whole screen: the given rows, then blank rows up to row 25.
std::string WholeScreen(Rows rows) {
  // The rows are padded with empty strings to kScreenRows (or cut to it), and each is ended with
  // '\n'. For example, three rows become three texts and then blank lines up to the last screen
  // row, which is the form screen().Text() is compared against.
  std::string text;
  rows.resize(kScreenRows);
  for (const std::string& row : rows) text += row + '\n';
  return text;
}

// Five points growing roughly like e^X, fitted by the engine.
FitResult FitSmallSet(char form) {
  // The engine reads only the first `count` slots of the fixed arrays, so setting count = 5 after
  // the loop is what makes these five points the data. Weight 1 keeps every point in the fit.
  DataSet data;
  const double xs[] = {0.5, 1.0, 2.0, 3.5, 5.0};
  const double ys[] = {1.3, 2.9, 7.4, 30.2, 121.5};
  for (std::size_t i = 0; i < 5; ++i) {
    data.x[i] = xs[i];
    data.y[i] = ys[i];
    data.weight[i] = 1;
  }
  data.count = 5;
  FitResult result;
  FitWorkspace workspace;
  // A failed fit is recorded here, but the result is still returned. The golden comparisons that
  // follow would then fail as well.
  EXPECT_EQ(RunFit(data, FormOf(form), 0, result, workspace), FitStatus::kFitted);
  return result;
}

// ShowFitReport takes the X values apart from the result, so these must match the xs in
// FitSmallSet. Value-initialising with {} leaves every unused slot at 0.
DataSet::Values SmallSetX() {
  DataSet::Values x{};
  x[0] = 0.5;
  x[1] = 1.0;
  x[2] = 2.0;
  x[3] = 3.5;
  x[4] = 5.0;
  return x;
}

// A synthetic fit of `count` points of form A: X = i, Y = 10 i, calculated 10 i + 0.5.
FitResult LineOfPoints(int count, DataSet::Values& x) {
  // Nothing here runs the engine: every field the report prints is set by hand. For i = 3 this
  // gives x[2] = 3, Y = 30, a calculated value of 30.5 and a difference of 0.5. With count 0 no
  // slot is written.
  FitResult result;
  result.form = &FormOf('A');
  result.parameterCount = 2;
  result.coefficients = {0.5, 10};
  for (int i = 1; i <= count; ++i) {
    const auto p = static_cast<std::size_t>(i - 1);
    x[p] = i;
    result.dependentValues[p] = 10.0 * i;
    result.calculatedValues[p] = 10.0 * i + 0.5;
    result.differences[p] = 0.5;
  }
  // A correlation of 1 gives the body a value to print. Tests that want the undefined text
  // overwrite it with NaN.
  result.correlation = 1;
  return result;
}

// The table row of that synthetic fit, in decimal notation.
std::string LineOfPointsRow(int i) {
  // There are four %13.5f fields separated by 9, 9 and 7 blanks, 77 characters in all. For i = 2
  // the row is 6 blanks then 2.00000, 9 blanks, 20.00000 right-aligned in 13, 9 blanks, 20.50000,
  // 7 blanks, then 0.50000 right-aligned in 13. This matches the spacing of the decimal golden
  // rows.
  char row[100];
  std::snprintf(row, sizeof row, "%13.5f         %13.5f         %13.5f       %13.5f", 1.0 * i,
                10.0 * i, 10.0 * i + 0.5, 0.5);
  return row;
}

// Runs the report until its scripted keys run out; the screen then shows where it stopped.
void ReportUntilKeysRunOut(ScreenConsole& console, Printer& printer, const DataSet::Values& x,
                           int count, const FitResult& result) {
  // The console throws ScriptExhausted when the report asks for a key after the script is used up,
  // so the screen stays frozen at that wait. If the report returns before all the keys are read,
  // this expectation fails instead.
  EXPECT_THROW(ShowFitReport(console, printer, x, count, result), ScriptExhausted);
}

// notationKey is the key pressed at the notation question. body holds the screen rows before the
// first key wait. table[0] is the table heading, and the point rows follow it.
struct GoldenCase {
  char form;
  std::string notationKey;
  Rows body;
  Rows table;
};

class ReportGoldenTest : public testing::TestWithParam<GoldenCase> {};

// The body on the first screen, then the first page of the table.
TEST_P(ReportGoldenTest, BodyAndTableFillTheScreenAsShown) {
  const GoldenCase& c = GetParam();
  const FitResult result = FitSmallSet(c.form);
  Printer printer("/dev/null");

  ScreenConsole console;
  // "S" chooses the screen. After the notation key, the body is shown and the report waits for a
  // key it does not get.
  console.PressKeys("S" + c.notationKey);
  ReportUntilKeysRunOut(console, printer, SmallSetX(), 5, result);
  Rows body = c.body;
  body.push_back(std::string(kPressAnyKey));
  EXPECT_EQ(console.screen().Text(), WholeScreen(body));

  ScreenConsole tableConsole;
  // The blank dismisses the body's key wait, and Y answers the table question. The report then
  // stops at the first table page's key wait.
  tableConsole.PressKeys("S" + c.notationKey + " Y");
  ReportUntilKeysRunOut(tableConsole, printer, SmallSetX(), 5, result);
  // The 81-character heading wraps: its last blank stands alone on row 2.
  Rows table = {c.table[0].substr(0, 80), ""};
  table.insert(table.end(), c.table.begin() + 1, c.table.end());
  table.push_back(std::string(kPressAnyKey));
  EXPECT_EQ(tableConsole.screen().Text(), WholeScreen(table));
  // Row returns the row untrimmed, so the wrapped remainder of the heading leaves row 2 as 80
  // blanks rather than an empty string.
  EXPECT_EQ(tableConsole.screen().Row(2), std::string(80, ' '));
}

// Form A is shown in decimal and the other three in scientific notation. The lowercase 's' for
// form G shows that the notation answer is taken in either case. Form C's body has only a VALUE
// column and no standard deviation or correlation lines. The D and G tables show Ln Y and 1/Y in
// place of Y.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReportGoldenTest,
    testing::Values(
        GoldenCase{
            'A',
            "D",
            {"THE LEAST SQUARES FIT OF THE DATA TO THE FUNCTIONAL FORM", "Y = A + B*X",
             "GIVES THE FOLLOWING VALUES OF THE PARAMETERS A, B, etc.", "", "",
             "COEFFICIENT            VALUE        STANDARD DEVIATION   95% CONFIDENCE "
             "INTERVAL",
             "",  // the 80-character heading wrapped before its line end
             "", "     A                 -26.83723           20.26734                 64.50048",
             "     B                  24.79051            6.95164                 22.12348", "", "",
             "The standard deviation of the points is      25.73047.",
             "The correlation coefficient for the fit is  0.89951541.",
             "The sum of the squares of the residuals is   1986.170766", ""},
            {std::string(kYHeading),
             "      0.50000               1.30000             -14.44197           -15.74197",
             "      1.00000               2.90000              -2.04672            -4.94672",
             "      2.00000               7.40000              22.74380            15.34380",
             "      3.50000              30.20000              59.92956            29.72956",
             "      5.00000             121.50000              97.11533           -24.38467"}},
        GoldenCase{
            'C',
            "S",
            {"THE LEAST SQUARES FIT OF THE DATA TO THE FUNCTIONAL FORM", "Y = A Exp(BX)",
             "GIVES THE FOLLOWING VALUES OF THE PARAMETERS A, B, etc.", "", "",
             "COEFFICIENT            VALUE", "", "     A              9.1878E-0001",
             "     B              9.8881E-0001", "", "",
             "The sum of the squares of the residuals is  5.7029E+0001", ""},
            {std::string(kYHeading),
             " 5.0000E-0001          1.3000E+0000          1.5064E+0000        2.0636E-0001",
             " 1.0000E+0000          2.9000E+0000          2.4697E+0000       -4.3029E-0001",
             " 2.0000E+0000          7.4000E+0000          6.6387E+0000       -7.6135E-0001",
             " 3.5000E+0000          3.0200E+0001          2.9257E+0001       -9.4289E-0001",
             " 5.0000E+0000          1.2150E+0002          1.2894E+0002        7.4386E+0000"}},
        GoldenCase{
            'D',
            "S",
            {"THE LEAST SQUARES FIT OF THE DATA TO THE FUNCTIONAL FORM", "Ln(Y) = A + BX",
             "GIVES THE FOLLOWING VALUES OF THE PARAMETERS A, B, etc.", "", "",
             "COEFFICIENT            VALUE        STANDARD DEVIATION   95% CONFIDENCE INTERVAL",
             "",  // the 80-character heading wrapped before its line end
             "", "     A             -4.6967E-0002       1.1251E-0001             3.5805E-0001",
             "     B              9.8093E-0001       3.8589E-0002             1.2281E-0001", "", "",
             "The standard deviation of the points is  1.4283E-0001.",
             "The correlation coefficient for the fit is  0.99768665.",
             "The sum of the squares of the residuals is  6.1204E-0002", ""},
            {"     X                 Ln Y(Exp)             Ln Y(Calc)     Ln Y(Calc)-Ln Y(Exp) ",
             " 5.0000E-0001          2.6236E-0001          4.4350E-0001        1.8113E-0001",
             " 1.0000E+0000          1.0647E+0000          9.3396E-0001       -1.3075E-0001",
             " 2.0000E+0000          2.0015E+0000          1.9149E+0000       -8.6589E-0002",
             " 3.5000E+0000          3.4078E+0000          3.3863E+0000       -2.1558E-0002",
             " 5.0000E+0000          4.7999E+0000          4.8577E+0000        5.7763E-0002"}},
        GoldenCase{
            'G',
            "s",
            {"THE LEAST SQUARES FIT OF THE DATA TO THE FUNCTIONAL FORM", "1/Y = A + BX",
             "GIVES THE FOLLOWING VALUES OF THE PARAMETERS A, B, etc.", "", "",
             "COEFFICIENT            VALUE        STANDARD DEVIATION   95% CONFIDENCE INTERVAL",
             "",  // the 80-character heading wrapped before its line end
             "", "     A              5.9805E-0001       1.5890E-0001             5.0569E-0001",
             "     B             -1.4164E-0001       5.4502E-0002             1.7345E-0001", "", "",
             "The standard deviation of the points is  2.0173E-0001.",
             "The correlation coefficient for the fit is  0.83213024.",
             "The sum of the squares of the residuals is  1.2209E-0001", ""},
            {"     X                  1/Y(Exp)              1/Y(Calc)     1/Y(Calc) - 1/Y(Exp) ",
             " 5.0000E-0001          7.6923E-0001          5.2723E-0001       -2.4200E-0001",
             " 1.0000E+0000          3.4483E-0001          4.5641E-0001        1.1158E-0001",
             " 2.0000E+0000          1.3514E-0001          3.1477E-0001        1.7963E-0001",
             " 3.5000E+0000          3.3113E-0002          1.0230E-0001        6.9186E-0002",
             " 5.0000E+0000          8.2305E-0003         -1.1017E-0001       -1.1840E-0001"}}),
    [](const testing::TestParamInfo<GoldenCase>& param) {
      // Each form appears once among the cases, so its letter alone gives every instantiated test
      // a unique name.
      return std::string(1, param.param.form);
    });

TEST(ReportBodyTest, WritesTheBodyLinesWithCarriageReturnLineFeed) {
  // A TextBuffer records the bytes as written. The coefficient heading keeps its trailing blanks
  // ("VALUE" plus eight), which the screen comparisons lose because they trim rows.
  TextBuffer out;
  WriteReportBody(out, FitSmallSet('C'), NumberNotation::kScientific);
  EXPECT_EQ(out.text(),
            "THE LEAST SQUARES FIT OF THE DATA TO THE FUNCTIONAL FORM\r\n"
            "Y = A Exp(BX)\r\n"
            "GIVES THE FOLLOWING VALUES OF THE PARAMETERS A, B, etc.\r\n"
            "\r\n\r\n"
            "COEFFICIENT            VALUE        \r\n"
            "\r\n"
            "     A              9.1878E-0001\r\n"
            "     B              9.8881E-0001\r\n"
            "\r\n\r\n"
            "The sum of the squares of the residuals is  5.7029E+0001\r\n"
            "\r\n");
}

TEST(ReportBodyTest, CorrelationWithoutValueIsUndefinedInItsField) {
  DataSet::Values x{};
  FitResult result = LineOfPoints(3, x);
  // A NaN correlation has no value to print, so the field must show the word instead of a number.
  result.correlation = std::numeric_limits<double>::quiet_NaN();
  for (const NumberNotation notation : {NumberNotation::kDecimal, NumberNotation::kScientific}) {
    TextBuffer out;
    WriteReportBody(out, result, notation);
    // The CR LF on both sides makes the match a whole line. The word is right-aligned in the same
    // field for both notations.
    EXPECT_NE(out.text().find("\r\nThe correlation coefficient for the fit is   undefined.\r\n"),
              std::string::npos);
  }
}

TEST(ReportBodyTest, PolynomialOfDegreeOneHasTheStraightLineHeading) {
  DataSet::Values x{};
  FitResult result = LineOfPoints(3, x);
  // Form B keeps parameterCount 2 from LineOfPoints, that is a polynomial of degree 1. That is why
  // its heading is the same as form A's.
  result.form = &FormOf('B');
  TextBuffer out;
  WriteReportBody(out, result, NumberNotation::kDecimal);
  const std::string expected =
      "THE LEAST SQUARES FIT OF THE DATA TO THE FUNCTIONAL FORM\r\nY = A + B*X\r\nGIVES";
  EXPECT_EQ(out.text().substr(0, expected.size()), expected);
}

TEST(ReportBodyTest, HugeValuesWidenTheirFieldInsteadOfBeingCut) {
  DataSet::Values x{};
  FitResult result = LineOfPoints(3, x);
  // 2^120 has 37 digits before the decimal point, far more than the six that decimal notation
  // allows.
  result.coefficients[0] = std::ldexp(1.0, 120);  // 1.329227995784915872903807060280344576E36
  TextBuffer out;
  WriteReportBody(out, result, NumberNotation::kDecimal);
  // The value falls back to scientific form with 18 significant digits and a four-digit exponent,
  // and the field grows to hold it. No digit is dropped to keep the column width.
  EXPECT_NE(out.text().find("     A              1.32922799578491587E+0036      "),
            std::string::npos);
}

// The table on the screen, as the transcript shows it: pages split at the key waits.
std::vector<std::string> TablePages(const std::string& transcript) {
  // Each page is the text from just after one prompt up to the next prompt. Text after the last
  // prompt is dropped, and a transcript with no prompt gives no pages. For example,
  // "a<prompt>b<prompt>c" gives {"a", "b"}.
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = transcript.find(kPressAnyKey, start);
    if (end == std::string::npos) return pages;
    pages.push_back(transcript.substr(start, end - start));
    start = end + kPressAnyKey.size();
  }
}

TEST(ReportTableTest, FortyFivePointsGiveScreenPagesOfTwentyTwoTwentyTwoAndOne) {
  DataSet::Values x{};
  const FitResult result = LineOfPoints(45, x);
  Printer printer("/dev/null");

  // A full page: heading on rows 1 and 2, points 1..22 on rows 3..24, the key wait on row 25.
  ScreenConsole firstPage;
  // The keys choose the screen and decimal notation, dismiss the body's wait and answer Y to the
  // table question. The report then stops at the first page's wait.
  firstPage.PressKeys("SD Y");
  ReportUntilKeysRunOut(firstPage, printer, x, 45, result);
  // The heading's two rows and the prompt row leave 22 rows for points, so point 22 lands on row
  // 24.
  EXPECT_EQ(firstPage.screen().TrimmedRow(1), std::string(kYHeading.substr(0, 80)));
  EXPECT_EQ(firstPage.screen().TrimmedRow(3), LineOfPointsRow(1));
  EXPECT_EQ(firstPage.screen().TrimmedRow(24), LineOfPointsRow(22));
  EXPECT_EQ(firstPage.screen().TrimmedRow(25), kPressAnyKey);

  ScreenConsole console;
  // The three blanks dismiss the three table pages, and N answers the redisplay question. The
  // report then returns normally, and no key is left over.
  console.PressKeys("SD Y   N");
  ShowFitReport(console, printer, x, 45, result);
  EXPECT_EQ(console.PendingKeys(), 0u);
  // The body, then the three table pages; the redisplay question follows the last key wait.
  const std::vector<std::string> pages = TablePages(console.TakeTranscript());
  ASSERT_EQ(pages.size(), 4u);
  // Pages of 22 rows start at points 1, 23 and 45. The third page holds only point 45.
  const int firstRows[] = {1, 23, 45};
  const int rowCounts[] = {22, 22, 1};
  for (int page = 0; page < 3; ++page) {
    std::string expected = std::string(kYHeading) + "\r\n";
    for (int i = firstRows[page]; i < firstRows[page] + rowCounts[page]; ++i) {
      expected += LineOfPointsRow(i) + "\r\n";
    }
    // pages[0] is the body, so table page p is pages[p + 1]. The transcript keeps the heading
    // whole, because wrapping happens only on the screen.
    const std::string& text = pages[static_cast<std::size_t>(page) + 1];
    // The first page follows the table question and its answer.
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected) << "page " << page + 1;
    // Later pages begin right after the previous prompt, so each must equal the expected text
    // exactly. The first page is checked only by its end.
    if (page > 0) {
      EXPECT_EQ(text, expected);
    }
  }
}

TEST(ReportTableTest, NoPointsGiveOnePageWithTheHeadingOnly) {
  DataSet::Values x{};
  const FitResult result = LineOfPoints(0, x);
  Printer printer("/dev/null");
  ScreenConsole console;
  console.PressKeys("SD Y");
  ReportUntilKeysRunOut(console, printer, x, 0, result);
  // With no points, the prompt follows the heading's two rows at once on row 3.
  EXPECT_EQ(console.screen().Text(),
            WholeScreen({std::string(kYHeading.substr(0, 80)), "", std::string(kPressAnyKey)}));
}

// A report printed to a file: the job's bytes and what the console shows meanwhile.
class PrintedReportTest : public testing::Test {
 protected:
  std::string Body(const FitResult& result) {
    // The printed file must begin with exactly this body text, written in decimal notation.
    TextBuffer body;
    WriteReportBody(body, result, NumberNotation::kDecimal);
    return body.text();
  }

  // Members are initialised in declaration order: folder_ must exist before path_ is taken from
  // it, and path_ before printer_ is built on it. Reordering these lines would use an unset path.
  TempFolder folder_;
  std::string path_ = folder_.Path("report.prn");
  Printer printer_{path_};
  ScreenConsole console_;
};

TEST_F(PrintedReportTest, FiftyNinePointsPrintTwoTablePagesEachEndedByAFormFeed) {
  DataSet::Values x{};
  const FitResult result = LineOfPoints(59, x);
  // P chooses the printer and D decimal notation. The blank dismisses the printer-ready prompt, Y
  // asks for the table and N ends the report at the redisplay question.
  console_.PressKeys("PD YN");
  ShowFitReport(console_, printer_, x, 59, result);
  EXPECT_EQ(console_.PendingKeys(), 0u);

  // Each printed section ends with a form feed and CR LF: the body, every table page and the last
  // page.
  std::string expected = Body(result) + "\f\r\n";
  expected += std::string(kYHeading) + "\r\n";
  // A printed page holds the heading and 58 points, so 59 points put a single point on a second
  // page.
  for (int i = 1; i <= 58; ++i) expected += LineOfPointsRow(i) + "\r\n";
  expected += "\f\r\n";
  expected += std::string(kYHeading) + "\r\n" + LineOfPointsRow(59) + "\r\n\f\r\n";
  EXPECT_EQ(TempFolder::Read(path_), expected);
}

TEST_F(PrintedReportTest, ConsoleAsksForTheTableBelowTheReadyPrompt) {
  DataSet::Values x{};
  const FitResult result = LineOfPoints(3, x);
  // The blank dismisses the ready prompt, and the table question then waits for a key that is not
  // there.
  console_.PressKeys("PD ");
  ReportUntilKeysRunOut(console_, printer_, x, 3, result);
  const TextScreen& screen = console_.screen();
  // On the printer path the screen is not cleared. The notation answer, the ready prompt and then
  // the table question follow each other down the same screen.
  EXPECT_EQ(screen.TrimmedRow(9), "ENTER D OR S TO INDICATE YOUR CHOICE: D");
  EXPECT_EQ(screen.TrimmedRow(10), "");
  EXPECT_EQ(screen.TrimmedRow(11), "");
  EXPECT_EQ(screen.TrimmedRow(12), "Be sure your printer is ready.  Press any key to continue...");
  EXPECT_EQ(screen.TrimmedRow(13), "");
  EXPECT_EQ(screen.TrimmedRow(14),
            "DO YOU WANT TO DISPLAY A TABLE OF THE EXPERIMENTAL VALUES OF THE INDEPENDENT");
  EXPECT_EQ(screen.TrimmedRow(17),
            "DIFFERENCES BETWEEN THE CALCULATED AND EXPERIMENTAL VALUES (Y/N)?");
}

TEST_F(PrintedReportTest, EscapeAtTheTableQuestionStillDeliversTheBody) {
  DataSet::Values x{};
  const FitResult result = LineOfPoints(3, x);
  // The body is already in the file, form feed included, before the table question. Escape then
  // only ends the report.
  console_.PressKeys("PD \x1b");
  ShowFitReport(console_, printer_, x, 3, result);
  EXPECT_EQ(TempFolder::Read(path_), Body(result) + "\f\r\n");
}

TEST_F(PrintedReportTest, EscapeInALaterCycleWritesNothingMoreToThePrinter) {
  DataSet::Values x{};
  const FitResult result = LineOfPoints(3, x);
  // N declines the table, lowercase y asks for a redisplay and P chooses the printer again. Escape
  // at the notation question then ends the report, so the file must hold only the first cycle's
  // body.
  console_.PressKeys("PD NyP\x1b");
  ShowFitReport(console_, printer_, x, 3, result);
  EXPECT_EQ(console_.PendingKeys(), 0u);
  EXPECT_EQ(TempFolder::Read(path_), Body(result) + "\f\r\n");
}

TEST_F(PrintedReportTest, RefusedPrinterIsReportedAndEndsTheReport) {
  DataSet::Values x{};
  const FitResult result = LineOfPoints(3, x);
  // The folder in this path does not exist, so writing the job fails.
  Printer refusing(folder_.Path("missing-folder/report.prn"));
  // The blank dismisses the ready prompt, N declines the table and Y asks for a redisplay. The
  // final blank dismisses the error message.
  console_.PressKeys("PD NY ");
  ShowFitReport(console_, refusing, x, 3, result);
  EXPECT_EQ(console_.PendingKeys(), 0u);
  const std::string transcript = console_.TakeTranscript();
  // The error shows after the Y answer and waits for a key. The report then returns, with no key
  // left, instead of asking the device question again.
  EXPECT_NE(transcript.find("(OTHERWISE, PRESS THE ENTER KEY WITHOUT PRESSING Y FIRST.) Y\r\n"
                            "\r\n"
                            "Printing stopped because of Write Device Error, probably printer not"
                            "\r\nturned on.\r\nPress any key to continue..."),
            std::string::npos);
}

// The question cycle on the screen.
class ReportQuestionsTest : public testing::Test {
 protected:
  // x_ is declared before result_ because LineOfPoints fills x_ through its reference while
  // result_ is initialised.
  DataSet::Values x_{};
  FitResult result_ = LineOfPoints(3, x_);
  Printer printer_{"/dev/null"};
  ScreenConsole console_;
};

TEST_F(ReportQuestionsTest, DeviceQuestionOnAClearedScreen) {
  // With no keys at all, the report stops at its first question.
  ReportUntilKeysRunOut(console_, printer_, x_, 3, result_);
  EXPECT_EQ(console_.screen().Text(),
            WholeScreen({"WHERE DO YOU WANT THE RESULTS OF THIS LEAST SQUARES ANALYSIS TO BE "
                         "DISPLAYED,",
                         "THE SCREEN (S) OR PRINTER (P)?  ENTER S OR P TO INDICATE YOUR CHOICE"}));
}

TEST_F(ReportQuestionsTest, InvalidAnswersAskTheWholeQuestionAgainBelow) {
  // x is refused, lowercase s is accepted and Q is refused at the notation question. The script
  // then runs out at the repeated notation question.
  console_.PressKeys("xsQ");
  ReportUntilKeysRunOut(console_, printer_, x_, 3, result_);
  // The second notation question has scrolled the first row off the screen.
  EXPECT_EQ(
      console_.screen().Text(),
      WholeScreen({"THE SCREEN (S) OR PRINTER (P)?  ENTER S OR P TO INDICATE YOUR CHOICE x",
                   "",
                   "YOU DID NOT ENTER EITHER S or P.  These are the only two valid",
                   "responses.  PLEASE TRY AGAIN.",
                   "",
                   "WHERE DO YOU WANT THE RESULTS OF THIS LEAST SQUARES ANALYSIS TO BE DISPLAYED,",
                   "THE SCREEN (S) OR PRINTER (P)?  ENTER S OR P TO INDICATE YOUR CHOICE s",
                   "",
                   "",
                   "DO YOU WANT THE DATA DISPLAYED IN NORMAL DECIMAL NOTATION (D), in which case",
                   "it will have 5 digits after the decimal point an a maximum of 6 digits before",
                   "the decimal point, OR DO YOU WANT IT DISPLAYED IN SCIENTIFIC NOTATION (S), in",
                   "in which case it will have 6 significant figures?",
                   "ENTER D OR S TO INDICATE YOUR CHOICE: Q",
                   "",
                   "YOU DID NOT ENTER EITHER D or S.  These are the only two valid",
                   "responses.  PLEASE TRY AGAIN.",
                   "",
                   "",
                   "",
                   "DO YOU WANT THE DATA DISPLAYED IN NORMAL DECIMAL NOTATION (D), in which case",
                   "it will have 5 digits after the decimal point an a maximum of 6 digits before",
                   "the decimal point, OR DO YOU WANT IT DISPLAYED IN SCIENTIFIC NOTATION (S), in",
                   "in which case it will have 6 significant figures?",
                   "ENTER D OR S TO INDICATE YOUR CHOICE:"}));
}

TEST_F(ReportQuestionsTest, RedisplayQuestionOnAClearedScreenAfterTheTableAnswer) {
  // N declines the table, which brings the redisplay question onto a cleared screen.
  console_.PressKeys("SD N");
  ReportUntilKeysRunOut(console_, printer_, x_, 3, result_);
  EXPECT_EQ(
      console_.screen().Text(),
      WholeScreen({"If you would like to REDISPLAY THE RESULTS of the least squares analysis and",
                   "the table of experimental and calculated values for the data points OR DISPLAY",
                   "THEM IN A DIFFERENT FORM OR ON A DIFFERENT DEVICE, ENTER Y AT THE CURSOR.",
                   "(OTHERWISE, PRESS THE ENTER KEY WITHOUT PRESSING Y FIRST.)"}));
}

TEST_F(ReportQuestionsTest, TableQuestionOnAClearedScreenAfterTheBody) {
  // The blank dismisses the body's wait. On the screen path, unlike the printer path, the table
  // question starts a cleared screen.
  console_.PressKeys("SD ");
  ReportUntilKeysRunOut(console_, printer_, x_, 3, result_);
  EXPECT_EQ(console_.screen().Text(),
            WholeScreen(
                {"DO YOU WANT TO DISPLAY A TABLE OF THE EXPERIMENTAL VALUES OF THE INDEPENDENT",
                 "VARIABLE (X) AND THE DEPENDENT VARIABLE (Y, Ln(Y), or 1/Y) FOR THE DATA POINTS,",
                 "THE CALCULATED VALUES OF THE DEPENDENT VARIABLE FOR THE DATA POINTS, AND THE",
                 "DIFFERENCES BETWEEN THE CALCULATED AND EXPERIMENTAL VALUES (Y/N)?"}));
}

// Keys after which the report has ended (the rest of the script is left unread).
TEST_F(ReportQuestionsTest, EndsOnEscapeAtAnyQuestionAndOnAnyRedisplayAnswerButY) {
  // The endings are Escape at the device, notation, table and redisplay questions; N or Enter at
  // the redisplay question; and Escape at the notation question of a second cycle begun with
  // lowercase y.
  const std::string endings[] = {"\x1b",  "S\x1b",  "SD \x1b",   "SD N\x1b",
                                 "SD NN", "SD N\r", "SD NyS\x1b"};
  for (const std::string& keys : endings) {
    ScreenConsole console;
    // The extra S is read only if the report goes on after the ending keys. Exactly one pending
    // key therefore shows that it stopped just there.
    console.PressKeys(keys + "S");
    ShowFitReport(console, printer_, x_, 3, result_);
    EXPECT_EQ(console.PendingKeys(), 1u) << keys;
  }
}

TEST_F(ReportQuestionsTest, RedisplayStartsAgainFromTheDeviceQuestion) {
  // Y at the redisplay question begins a new cycle.
  console_.PressKeys("SD NY");
  ReportUntilKeysRunOut(console_, printer_, x_, 3, result_);
  EXPECT_EQ(console_.screen().TrimmedRow(1),
            "WHERE DO YOU WANT THE RESULTS OF THIS LEAST SQUARES ANALYSIS TO BE DISPLAYED,");
  // The device question fills rows 1 and 2, so a blank row 3 shows the screen was cleared before
  // it was asked.
  EXPECT_EQ(console_.screen().TrimmedRow(3), "");
}

}  // namespace
}  // namespace korval
