// Main menu choice 4 driven with scripted keys: the form menu, the degree question, the
// refusals of fits that have no result, the report and the graph offer.
#include "dialogue/fit_dialogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dataset/data_file.h"
#include "dialogue/main_menu.h"
#include "support/data_sets.h"
#include "support/screen_console.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

using Rows = std::vector<std::string>;
using Points = std::vector<std::pair<double, double>>;

// This is the title of the main menu's screen. Finding it on row 1 shows that a refusal handed
// control back to the main menu.
constexpr std::string_view kMainMenuTitle =
    "                       HERE ARE YOUR OPTIONS AT THIS POINT";
constexpr std::string_view kPressAnyKey = "Press any key to continue...";

// Five points inside the domain of every form.
const Points kGrowingPoints = {{0.5, 1.3}, {1.0, 2.9}, {2.0, 7.4}, {3.5, 30.2}, {5.0, 121.5}};

class FitDialogueTest : public testing::Test {
 protected:
  // Each test starts with kGrowingPoints unless it calls SetPoints or replaces session_.data.
  FitDialogueTest() { SetPoints(kGrowingPoints); }

  void SetPoints(const Points& points) {
    // Resetting to an empty set makes count start at 0, so point i lands at index i. Each point
    // gets weight 1.
    session_.data = DataSet{};
    for (const auto& [x, y] : points) {
      const auto i = static_cast<std::size_t>(session_.data.count++);
      session_.data.x[i] = x;
      session_.data.y[i] = y;
      session_.data.weight[i] = 1;
    }
  }

  // Runs the dialogue until its keys run out; the screen then shows where it stopped.
  void RunUntilKeysRunOut(std::string_view keys) {
    console_.PressKeys(keys);
    // EXPECT_THROW fails the test if the dialogue returns before reading past the scripted keys.
    EXPECT_THROW(RunFitDialogue(session_), ScriptExhausted);
  }

  // Runs the dialogue with keys that take it to its end.
  void RunToTheEnd(std::string_view keys) {
    console_.PressKeys(keys);
    RunFitDialogue(session_);
    // Zero pending keys means the dialogue read exactly the scripted keys, no fewer.
    EXPECT_EQ(console_.PendingKeys(), 0u);
  }

  // Rows are compared after trimming, with the row number streamed into any failure. A firstRow of
  // 1 is the top row.
  void ExpectRows(int firstRow, const Rows& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int row = firstRow + static_cast<int>(i);
      EXPECT_EQ(console_.screen().TrimmedRow(row), rows[i]) << "row " << row;
    }
  }

  // The sets are compared field by field, including the weighted flag, so a fit or refusal that
  // rewrites any part of the set fails here.
  void ExpectDataUnchanged(const DataSet& before) {
    const DataSet& now = session_.data;
    EXPECT_EQ(now.count, before.count);
    EXPECT_EQ(now.weighted, before.weighted);
    EXPECT_EQ(now.x, before.x);
    EXPECT_EQ(now.y, before.y);
    EXPECT_EQ(now.weight, before.weight);
  }

  // Members are built in declaration order, so console_ and printer_ exist before session_ takes
  // them. The printer writes to /dev/null, which discards printed output.
  ScreenConsole console_;
  Printer printer_{"/dev/null"};
  Session session_{console_, printer_};
};

TEST_F(FitDialogueTest, FormMenuFillsTheWholeScreenWithThePromptOnTheLastRow) {
  // With no keys the dialogue stops at its first key read, leaving the form menu on screen.
  RunUntilKeysRunOut("");
  ExpectRows(1, {"    HERE ARE THE CHOICES OF FUNCTIONAL FORMS THAT CAN BE USED TO FIT THE DATA",
                 "",
                 "",
                 "          A.  Y = A  + BX",
                 "",
                 "          B.  Y = A POLYNOMIAL IN X (MAXIMUM POWER OF X = 5)",
                 "",
                 "          C.  Y = A*Exp(BX)",
                 "",
                 "          D.  Ln(Y) = A + BX",
                 "",
                 "          E.  Ln(Y) = A + B/X",
                 "",
                 "          F.  Ln(Y) = A + B/X + C*Ln(X)",
                 "",
                 "          G.  1/Y = A + BX",
                 "",
                 "          H.  Y = A + BX + C/(X*X)",
                 "",
                 "          I.  Y = A + B/X",
                 "",
                 "          J.  Y = A + B*Ln(x)",
                 "",
                 "",
                 "       ENTER A LETTER IN THE RANGE A THROUGH J TO INDICATE YOUR CHOICE."});
  // The 71-character prompt fills columns 1 to 71. The cursor waits at column 73, one blank past
  // the period, which is where the next test shows a typed K echoed.
  EXPECT_EQ(console_.screen().row(), 25);
  EXPECT_EQ(console_.screen().column(), 73);
}

TEST_F(FitDialogueTest, InvalidLetterIsExplainedAndTheMenuShownAgain) {
  // From row 22 the screen shows the prompt with its echoed K, then the refusal ending in a key
  // wait.
  RunUntilKeysRunOut("K");
  ExpectRows(22, {"       ENTER A LETTER IN THE RANGE A THROUGH J TO INDICATE YOUR CHOICE. K", "",
                  "YOU DID NOT ENTER A LETTER BETWEEN A AND J.  THESE ARE THE ONLY VALID",
                  "RESPONSES.  PLEASE TRY AGAIN.  Press any key to continue..."});

  // In a fresh run K is refused again and the space answers the key wait. The menu is then drawn
  // anew from row 1.
  console_.PressKeys("K ");
  EXPECT_THROW(RunFitDialogue(session_), ScriptExhausted);
  ExpectRows(1, {"    HERE ARE THE CHOICES OF FUNCTIONAL FORMS THAT CAN BE USED TO FIT THE DATA"});
  ExpectRows(24, {"", "       ENTER A LETTER IN THE RANGE A THROUGH J TO INDICATE YOUR CHOICE."});
}

// Every form, chosen by its letter in either case, reaches the report with its equation.
TEST_F(FitDialogueTest, EachLetterFitsItsFormAndReportsItsEquation) {
  // Each case pairs keys with the equation on row 2 of the report. b1 is a polynomial of degree 1,
  // so it reports the same line as A.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"A", "Y = A + B*X"},
      {"b1", "Y = A + B*X"},
      {"B4", "Y = A + B*X + C*X^2 + D*X^3 + E*X^4"},
      {"c", "Y = A Exp(BX)"},
      {"d", "Ln(Y) = A + BX"},
      {"E", "Ln(Y) = A + B/X"},
      {"f", "Ln(Y) = A + B/X + C Ln(x)"},
      {"G", "1/Y = A + BX"},
      {"h", "Y = A + BX + C/(X^2)"},
      {"I", "Y = A + B/X"},
      {"j", "Y = A + B Ln(X)"}};
  for (const auto& [keys, equation] : cases) {
    // S and D answer the report's first two questions (screen, decimals), so the run stops with
    // the report on screen.
    RunUntilKeysRunOut(std::string(keys) + "SD");
    EXPECT_EQ(console_.screen().TrimmedRow(2), equation) << keys;
    EXPECT_EQ(console_.screen().TrimmedRow(1),
              "THE LEAST SQUARES FIT OF THE DATA TO THE FUNCTIONAL FORM");
  }
}

// One refused degree: the key typed and the message rows it draws.
struct DegreeCase {
  std::string key;
  Rows message;
};

TEST_F(FitDialogueTest, DegreeOutOfRangeOrTooLargeIsRefusedAndAskedAgainBelow) {
  // Six and zero lie outside 1 to 5, and x is not a number at all. All three draw this same
  // message.
  const Rows notInRange = {
      "YOUR CHOICE OF THE MAXIMUM POWER OF X IN THE FITTING POLYNOMIAL WAS NOT IN",
      "THE REQUIRED RANGE OF 1 TO 5.  PLEASE TRY AGAIN."};
  const DegreeCase cases[] = {
      {"6", notInRange},
      {"0", notInRange},
      {"x", notInRange},
      {"3",
       {"YOUR CHOICE FOR THE MAXIMUM POWER OF X IN THE POLYNOMIAL IS TOO LARGE FOR",
        "THE NUMBER OF POINTS IN YOUR DATA SET.  REDUCE IT TO AT LEAST ONE LESS THAN",
        "THE NUMBER OF POINTS IN YOUR DATA SET."}}};
  // With three points the largest degree allowed is 2, so 3 passes the range check but is refused
  // as too large.
  SetPoints({{1, 1}, {2, 4}, {3, 9}});
  for (const DegreeCase& c : cases) {
    RunUntilKeysRunOut("B" + c.key);
    // The expected screen from row 1 is the question with the echoed key, a blank row, the
    // message, a blank row, and then the question again with nothing typed.
    Rows rows = {"WHAT IS THE MAXIMUM POWER OF X THAT YOU WANT IN THE POLYNOMIAL USED TO FIT THE",
                 "DATA?  THIS MAXIMUM POWER MUST BE IN THE RANGE 1 TO 5 AND BE AT LEAST ONE LESS",
                 "THAN THE NUMBER OF DATA POINTS.  " + c.key, ""};
    rows.insert(rows.end(), c.message.begin(), c.message.end());
    rows.insert(
        rows.end(),
        {"", "WHAT IS THE MAXIMUM POWER OF X THAT YOU WANT IN THE POLYNOMIAL USED TO FIT THE",
         "DATA?  THIS MAXIMUM POWER MUST BE IN THE RANGE 1 TO 5 AND BE AT LEAST ONE LESS",
         "THAN THE NUMBER OF DATA POINTS.", ""});
    ExpectRows(1, rows);
  }
  // Degree 2 fits three points.
  RunUntilKeysRunOut("B32SD");
  EXPECT_EQ(console_.screen().TrimmedRow(2), "Y = A + B*X + C*X^2");
}

// The exponential fit writes a line per iteration on a screen of its own; an iteration that
// ended early adds its warning and a key wait; the report follows.
TEST_F(FitDialogueTest, ExponentialFitShowsItsIterationsAndItsWarnings) {
  constexpr std::string_view kReport = "WHERE DO YOU WANT THE RESULTS";
  // The second point has weight 0, so only the point at X = 0 counts.
  const DataSet zeroSlope = WeightedPointsOf({{0, 1, 1}, {1, 5, 0}});
  const struct {
    const char* what;
    DataSet data;
    std::string shown;
  } cases[] = {
      // On the curve 2 e^(X/2): one iteration, no key wait.
      {"converged",
       PointsOf({{0, 2},
                 {1, 2 * std::exp(0.5)},
                 {2, 2 * std::exp(1.0)},
                 {3, 2 * std::exp(1.5)},
                 {4, 2 * std::exp(2.0)}}),
       "C\r\nCarrying out iteration # 1\r\n" + std::string(kReport)},
      // Only the point at X = 0 has weight, so the derivative is 0.
      {"zero slope", zeroSlope,
       "C\r\nCarrying out iteration # 1\r\n\r\n"
       "ERROR IN EXPONENTIAL FITTING PROCEDURE; SLOPE = 0.  Procedure terminated with\r\n"
       "Exponential Parameter B set equal to 1.0.  Recommend that data be fit to\r\n"
       "Functional form ln(Y) = A + BX.  Press any key to continue...\r\n" +
           std::string(kReport)},
      {"no convergence", PointsOf({{3, 12}, {3, 3}, {6, 4}}),
       "Carrying out iteration # 29\r\nCarrying out iteration # 30\r\n\r\n"
       "IN EXPONENTIAL FITTING PROCEDURE NO CONVERGENCE WAS OBTAINED IN 30\r\n"
       "ITERATIONS.   Final values after 30 iterations returned as results.\r\n"
       "Press any key to continue...\r\n" +
           std::string(kReport)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    session_.data = c.data;
    // Earlier output is thrown away so that find searches only this run.
    console_.TakeTranscript();
    // C chooses the exponential form. The space answers any warning's key wait, and the run then
    // stops at the report question.
    RunUntilKeysRunOut("C ");
    const std::string transcript = console_.TakeTranscript();
    EXPECT_NE(transcript.find(c.shown), std::string::npos) << transcript;
    // The iteration count never passes 30, even when the fit does not converge.
    EXPECT_EQ(transcript.find("iteration # 31"), std::string::npos);
  }
  // The form menu is cleared away; the zero-slope message ends beside its key wait.
  session_.data = zeroSlope;
  // Without the space the run stops at the warning's key wait, which leaves the warning on screen.
  RunUntilKeysRunOut("C");
  ExpectRows(1, {"Carrying out iteration # 1", "",
                 "ERROR IN EXPONENTIAL FITTING PROCEDURE; SLOPE = 0.  Procedure terminated with",
                 "Exponential Parameter B set equal to 1.0.  Recommend that data be fit to",
                 "Functional form ln(Y) = A + BX.  Press any key to continue...", ""});
  EXPECT_EQ(console_.screen().row(), 5);
}

TEST_F(FitDialogueTest, WithoutAGraphicsAdapterTheDialogueEndsAfterTheReport) {
  session_.detectedAdapter.driver = kNoAdapterDriver;
  const DataSet before = session_.data;
  // The keys choose form D, the screen and decimals, then a key for the page, then N twice to
  // decline the table and a second report. With no adapter, no graph offer follows.
  RunToTheEnd("DSD NN");
  // The dialogue ends on a cleared screen of kScreenRows empty rows.
  EXPECT_EQ(console_.screen().Text(), std::string(kScreenRows, '\n'));
  ExpectDataUnchanged(before);
}

TEST_F(FitDialogueTest, WithAGraphicsAdapterTheGraphIsOffered) {
  session_.detectedAdapter.driver = kVgaDriver;
  // After the report, x is refused as an answer to the graph offer and the question is asked
  // again. The run then stops waiting for a new answer.
  RunUntilKeysRunOut("ASD NNx");
  ExpectRows(1, {"WOULD YOU LIKE TO GRAPH THE RESULTS of the PRESENT FIT (Y/N)?", "",
                 "This requires that you have at least THREE POINTS in your data set.", "",
                 "The graph will REMAIN DISPLAYED until a key is pressed.", "",
                 "Enter Y or N to indicate your choice: x", "",
                 "YOU DID NOT ENTER EITHER Y or N.  These are the only two valid",
                 "responses.  PLEASE TRY AGAIN.", "",
                 "WOULD YOU LIKE TO GRAPH THE RESULTS of the PRESENT FIT (Y/N)?", "",
                 "This requires that you have at least THREE POINTS in your data set.", "",
                 "The graph will REMAIN DISPLAYED until a key is pressed.", "",
                 "Enter Y or N to indicate your choice:", ""});
  // y leads to the graph dialogue, which Escape at its first question leaves.
  for (const std::string_view answer : {"N", "y\x1b", "\x1b"}) {
    RunToTheEnd("ASD NN" + std::string(answer));
  }
}

TEST_F(FitDialogueTest, RefusedPrinterEndsTheReportAndTheGraphIsStillOffered) {
  // A printer file in a folder that does not exist cannot be opened, so printing fails.
  Printer refusing("/nonexistent-folder/korval.prn");
  // A separate session is built on the same console with the refusing printer and given a copy of
  // the fixture's points.
  Session session(console_, refusing);
  session.data = session_.data;
  session.detectedAdapter.driver = kVgaDriver;
  // P sends the report to the printer, and the space answers the error's key wait.
  console_.PressKeys("APD NN ");
  EXPECT_THROW(RunFitDialogue(session), ScriptExhausted);
  EXPECT_NE(console_.TakeTranscript().find(
                "Printing stopped because of Write Device Error, probably printer not\r\n"
                "turned on.\r\nPress any key to continue..."),
            std::string::npos);
  // The printing failure ends only the report, and the graph offer still follows.
  ExpectRows(1, {"WOULD YOU LIKE TO GRAPH THE RESULTS of the PRESENT FIT (Y/N)?"});
}

TEST_F(FitDialogueTest, EscapeLeavesAtTheFormMenuTheDegreeQuestionAndInsideTheReport) {
  session_.detectedAdapter.driver = kNoAdapterDriver;
  // Escape is pressed at the form menu, at the degree question, at the report's first question
  // after form A, and on the report after its page. Each must end the dialogue normally.
  for (const std::string_view keys : {"\x1b", "B\x1b", "A\x1b", "ASD \x1b"}) {
    RunToTheEnd(keys);
  }
}

// Coefficients that the data do not determine to every printed digit (form F of points close
// together far from X = 0): the warning with its estimates and a key wait after the form menu,
// then the report.
TEST_F(FitDialogueTest, DigitsTheDataDoNotAllowAreSaidBeforeTheReport) {
  // KORVAL_REFERENCE_DIR names the reference data folder at compile time. The file must read
  // completely, or the rest of the test would run on a partial set.
  const DataFileReading far =
      ReadDataFile(TempFolder::Read(std::string(KORVAL_REFERENCE_DIR) + "/conditioning/far.dat"));
  ASSERT_EQ(far.outcome, DataFileOutcome::kComplete);
  session_.data = far.data;
  // With F alone the run stops at the warning's key wait, so no report has started.
  RunUntilKeysRunOut("F");
  const std::string transcript = console_.TakeTranscript();
  EXPECT_NE(transcript.find("TO INDICATE YOUR CHOICE. F\r\n\r\n"
                            "THE DATA DO NOT ALLOW ALL THE DIGITS THE REPORT PRINTS. "
                            "ROUNDING ERRORS MAY\r\n"
                            "CHANGE THESE COEFFICIENTS BY AS MUCH AS THE GIVEN FRACTION OF THEIR "
                            "VALUE:\r\n"
                            "     A  4.1178E-0005     B  4.1178E-0005     C  4.1178E-0005\r\n"
                            "Press any key to continue..."),
            std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.find("THE LEAST SQUARES FIT"), std::string::npos);
  // A second run answers the key wait and the report's questions, and so reaches the report.
  RunUntilKeysRunOut("F SD");
  EXPECT_EQ(console_.screen().TrimmedRow(2), "Ln(Y) = A + B/X + C Ln(x)");
}

// A point of negative weight is refused before the fit, named as the listing numbers it.
TEST_F(FitDialogueTest, NegativeWeightIsRefusedNamingThePoint) {
  // WeightedPointsOf takes X, Y and weight for each point. The zero weight of point 2 is allowed,
  // while the weight of -1 on point 3 is refused.
  session_.data = WeightedPointsOf({{1, 2, 1}, {2, 3, 0}, {3, 5, -1}, {4, 6, 1}});
  const DataSet before = session_.data;
  // 4 chooses the fit from the main menu, A the form, and the space the key wait. The main menu
  // then waits for a key, and the script runs out.
  console_.PressKeys("4A ");
  EXPECT_THROW(RunMainMenu(session_), ScriptExhausted);
  const std::string transcript = console_.TakeTranscript();
  EXPECT_NE(transcript.find("\r\nPOINT 3 (X = 3.0000E+0000, Y = 5.0000E+0000) HAS A NEGATIVE "
                            "WEIGHT,\r\n-1.0000E+0000. A WEIGHT MUST BE 0 OR GREATER.\r\n" +
                            std::string(kPressAnyKey)),
            std::string::npos)
      << transcript;
  EXPECT_EQ(console_.screen().TrimmedRow(1), kMainMenuTitle);
  ExpectDataUnchanged(before);
}

// The name becomes the test's suffix through the lambda passed to INSTANTIATE_TEST_SUITE_P.
struct RefusalCase {
  std::string name;
  Points points;
  std::string keys;  // after the main menu's 4, up to the key wait
  std::string message;
};

class FitRefusalTest : public FitDialogueTest, public testing::WithParamInterface<RefusalCase> {};

// The message and a key wait, then the main menu again with the data set as it was.
TEST_P(FitRefusalTest, ExplainsWaitsAndReturnsToTheMenuWithTheDataUnchanged) {
  const RefusalCase& c = GetParam();
  SetPoints(c.points);
  const DataSet before = session_.data;
  // The keys start at the main menu, and a final space answers the refusal's key wait.
  console_.PressKeys("4" + c.keys + " ");
  EXPECT_THROW(RunMainMenu(session_), ScriptExhausted);
  const std::string transcript = console_.TakeTranscript();
  EXPECT_NE(transcript.find(c.message + std::string(kPressAnyKey)), std::string::npos)
      << transcript;
  // No report was started.
  EXPECT_EQ(transcript.find("THE LEAST SQUARES FIT"), std::string::npos);
  EXPECT_EQ(console_.screen().TrimmedRow(1), kMainMenuTitle);
  ExpectDataUnchanged(before);
}

// Form H has three coefficients but gets two points. Form E (typed as e) divides by X, so X = 0 is
// outside its domain and point 2 is named. C needs two different X values. For A all X are 0, and
// for B2 all X are 1, which leaves the normal matrix singular. Three values of 1e308 pass the
// largest double (about 1.8e308) as soon as any two are added.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitRefusalTest,
    testing::Values(
        RefusalCase{
            "FewerPointsThanCoefficients",
            {{1, 2}, {2, 3}},
            "H",
            "\r\nTHIS FUNCTIONAL FORM HAS 3 COEFFICIENTS, BUT THE DATA SET HAS 2 POINTS.\r\n"
            "A FIT TO IT NEEDS AT LEAST 3 POINTS.\r\n"},
        RefusalCase{"PointOutsideTheDomain",
                    {{1, 2}, {0, 3}, {2, 5}},
                    "e",
                    "\r\nPOINT 2 (X = 0.0000E+0000, Y = 3.0000E+0000) IS OUTSIDE THE DOMAIN\r\n"
                    "OF THIS FUNCTIONAL FORM: X MUST NOT BE 0.\r\n"},
        RefusalCase{"ExponentialWithAllXEqual",
                    {{2, 2}, {2, 3}, {2, 5}},
                    "C",
                    "\r\nALL POINTS HAVE THE SAME VALUE OF X (2.0000E+0000).\r\n"
                    "AN EXPONENTIAL FIT NEEDS AT LEAST TWO DIFFERENT VALUES OF X.\r\n"},
        RefusalCase{"SingularNormalMatrix",
                    {{0, 2}, {0, 3}, {0, 5}},
                    "A",
                    "ERROR: Matrix is singular.\r\n"},
        RefusalCase{
            "SingularPolynomial", {{1, 2}, {1, 3}, {1, 5}}, "B2", "ERROR: Matrix is Singular.\r\n"},
        RefusalCase{"NumberTooLarge",
                    {{1, 1e308}, {2, 1e308}, {3, 1e308}},
                    "A",
                    "\r\nTHE FIT COULD NOT BE COMPLETED: A NUMBER TOO LARGE FOR THE PROGRAM\r\n"
                    "(> 1.7E+308) AROSE.\r\n"}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return param.param.name; });

}  // namespace
}  // namespace korval
