// The refusals of fits and their messages: the data checked before the fit, the fits that end
// without a result, and the warnings of an exponential iteration that ended early.
#include "report/fit_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "fit/fit_checks.h"
#include "fit/fit_run.h"
#include "fit/fit_statistics.h"
#include "support/data_sets.h"
#include "support/forms.h"

namespace korval {
namespace {

TEST(FitChecks, RefusedBeforeTheFit) {
  const struct {
    const char* what;
    DataSet data;
    char form;
    int parameterCount;              // form B only
    std::vector<std::string> lines;  // empty: the fit goes ahead
  } cases[] = {
      {"form A, one point",
       PointsOf({{1, 2}}),
       'A',
       0,
       {"THIS FUNCTIONAL FORM HAS 2 COEFFICIENTS, BUT THE DATA SET HAS 1 POINT.",
        "A FIT TO IT NEEDS AT LEAST 2 POINTS."}},
      {"form H, two points",
       PointsOf({{1, 2}, {2, 3}}),
       'H',
       0,
       {"THIS FUNCTIONAL FORM HAS 3 COEFFICIENTS, BUT THE DATA SET HAS 2 POINTS.",
        "A FIT TO IT NEEDS AT LEAST 3 POINTS."}},
      {"form C, no points",
       DataSet{},
       'C',
       0,
       {"THIS FUNCTIONAL FORM HAS 2 COEFFICIENTS, BUT THE DATA SET HAS NO POINTS.",
        "A FIT TO IT NEEDS AT LEAST 2 POINTS."}},
      {"form B, degree not given: its question counts", PointsOf({{1, 2}}), 'B', 0, {}},
      {"form B, degree 2 with two points",
       PointsOf({{1, 2}, {2, 3}}),
       'B',
       3,
       {"THIS FUNCTIONAL FORM HAS 3 COEFFICIENTS, BUT THE DATA SET HAS 2 POINTS.",
        "A FIT TO IT NEEDS AT LEAST 3 POINTS."}},
      {"form B, degree 1 with two points", PointsOf({{1, 2}, {2, 3}}), 'B', 2, {}},
      {"form A accepts any values", PointsOf({{0, -1}, {-2, 0}}), 'A', 0, {}},
      {"form C, Y = 0",
       PointsOf({{1, 2}, {2, 0}}),
       'C',
       0,
       {"POINT 2 (X = 2.0000E+0000, Y = 0.0000E+0000) IS OUTSIDE THE DOMAIN",
        "OF THIS FUNCTIONAL FORM: Y MUST BE GREATER THAN 0."}},
      {"form D, Y < 0",
       PointsOf({{1, 2}, {2, 3}, {3, -4.5}}),
       'D',
       0,
       {"POINT 3 (X = 3.0000E+0000, Y = -4.5000E+0000) IS OUTSIDE THE DOMAIN",
        "OF THIS FUNCTIONAL FORM: Y MUST BE GREATER THAN 0."}},
      {"form E, X = 0",
       PointsOf({{1, 2}, {0, 3}}),
       'E',
       0,
       {"POINT 2 (X = 0.0000E+0000, Y = 3.0000E+0000) IS OUTSIDE THE DOMAIN",
        "OF THIS FUNCTIONAL FORM: X MUST NOT BE 0."}},
      {"form F, X < 0 (the first offending point)",
       PointsOf({{-1, 2}, {1, 2}, {2, -3}}),
       'F',
       0,
       {"POINT 1 (X = -1.0000E+0000, Y = 2.0000E+0000) IS OUTSIDE THE DOMAIN",
        "OF THIS FUNCTIONAL FORM: X MUST BE GREATER THAN 0."}},
      {"form G, Y = 0",
       PointsOf({{1, 2}, {2, -2}, {3, 0}}),
       'G',
       0,
       {"POINT 3 (X = 3.0000E+0000, Y = 0.0000E+0000) IS OUTSIDE THE DOMAIN",
        "OF THIS FUNCTIONAL FORM: Y MUST NOT BE 0."}},
      {"form G, Y < 0 is fine", PointsOf({{1, 2}, {2, -2}}), 'G', 0, {}},
      {"form H, X = 0",
       PointsOf({{0, 2}, {2, -2}, {3, 1}}),
       'H',
       0,
       {"POINT 1 (X = 0.0000E+0000, Y = 2.0000E+0000) IS OUTSIDE THE DOMAIN",
        "OF THIS FUNCTIONAL FORM: X MUST NOT BE 0."}},
      {"form I, X < 0 is fine", PointsOf({{-1, 2}, {2, -2}}), 'I', 0, {}},
      {"form J, X = 0",
       PointsOf({{1, 2}, {0.0, 2}}),
       'J',
       0,
       {"POINT 2 (X = 0.0000E+0000, Y = 2.0000E+0000) IS OUTSIDE THE DOMAIN",
        "OF THIS FUNCTIONAL FORM: X MUST BE GREATER THAN 0."}},
      {"form C, all X equal",
       PointsOf({{1.5, 2}, {1.5, 3}, {1.5, 4}}),
       'C',
       0,
       {"ALL POINTS HAVE THE SAME VALUE OF X (1.5000E+0000).",
        "AN EXPONENTIAL FIT NEEDS AT LEAST TWO DIFFERENT VALUES OF X."}},
      {"form C, X too close for their size",
       PointsOf({{1e20, 2}, {1.0000000000000005e20, 3}}),
       'C',
       0,
       {"THE VALUES OF X DIFFER TOO LITTLE, FOR THEIR SIZE, TO START AN", "EXPONENTIAL FIT."}},
      {"form D, all X equal is the solver's business", PointsOf({{1, 2}, {1, 3}}), 'D', 0, {}},
      {"a negative weight (the first)",
       WeightedPointsOf({{1, 2, 1}, {2, 3, -0.1}, {3, 5, -1}}),
       'A',
       0,
       {"POINT 2 (X = 2.0000E+0000, Y = 3.0000E+0000) HAS A NEGATIVE WEIGHT,",
        "-1.0000E-0001. A WEIGHT MUST BE 0 OR GREATER."}},
      {"every form refuses it",
       WeightedPointsOf({{1, 2, 1}, {2, 3, 1}, {300, 4, -1e-300}}),
       'C',
       0,
       {"POINT 3 (X = 3.0000E+0002, Y = 4.0000E+0000) HAS A NEGATIVE WEIGHT,",
        "-1.0000E-0300. A WEIGHT MUST BE 0 OR GREATER."}},
      {"the domain first",
       WeightedPointsOf({{1, 2, 1}, {0, 3, -1}}),
       'E',
       0,
       {"POINT 2 (X = 0.0000E+0000, Y = 3.0000E+0000) IS OUTSIDE THE DOMAIN",
        "OF THIS FUNCTIONAL FORM: X MUST NOT BE 0."}},
      {"weights of 0 are fine", WeightedPointsOf({{1, 2, 0}, {2, 3, 1}, {3, 5, 0}}), 'A', 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto refusal = CheckFitData(c.data, FormOf(c.form), c.parameterCount);
    if (c.lines.empty()) {
      EXPECT_FALSE(refusal.has_value());
    } else {
      ASSERT_TRUE(refusal.has_value());
      const MessageLines message = DataRefusalMessage(*refusal);
      EXPECT_EQ(message, c.lines);
      for (const auto& line : message) EXPECT_LE(line.size(), 80u);
    }
  }
}

TEST(FitChecks, OverflowAfterTheFit) {
  const MessageLines message = {
      "THE FIT COULD NOT BE COMPLETED: A NUMBER TOO LARGE FOR THE PROGRAM", "(> 1.7E+308) AROSE."};
  EXPECT_EQ(FitStatusMessage(FitStatus::kNumberTooLarge), message);
  FitWorkspace workspace;
  FitResult result;
  const struct {
    const char* what;
    DataSet data;
    char form;
    int parameterCount;
    int iterations;  // form C: where the iteration stopped
  } cases[] = {
      // The quadratic through three points 1E-200 apart: its C is about 5E+399.
      {"a coefficient", PointsOf({{1e-200, 1}, {2e-200, 2}, {3e-200, 4}}), 'B', 3, 0},
      // A line through points 1E-310 apart (below the normal doubles): its slope is 1.5E+310.
      {"a slope", PointsOf({{1e-310, 1}, {2e-310, 2}, {3e-310, 4}}), 'A', 0, 0},
      // Y values near 1E300: the fit is fine but the sum of the squares of the residuals is
      // not.
      {"sum of squares", PointsOf({{1, 1e300}, {2, -2e300}, {3, 4e300}}), 'A', 0, 0},
      // Y near 1E308: the least-squares solution carries them beyond a double.
      {"transform of Y", PointsOf({{1, 1e308}, {2, 1e308}, {3, 1e308}}), 'A', 0, 0},
      // Sums that overflow in the first iteration of an exponential fit end it at once.
      {"exponential sums", PointsOf({{0, 1e-300}, {1, 1e300}, {2, 1e-300}}), 'C', 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(CheckFitData(c.data, FormOf(c.form), c.parameterCount));
    EXPECT_EQ(RunFit(c.data, FormOf(c.form), c.parameterCount, result, workspace),
              FitStatus::kNumberTooLarge);
    if (c.form == 'C') {
      EXPECT_EQ(result.iterations, c.iterations);
      EXPECT_EQ(result.iterationEnd, IterationEnd::kOverflow);
      EXPECT_TRUE(IterationEndMessage(result.iterationEnd).empty());
    }
  }
  // A correlation without a value is no overflow.
  const DataSet flat = PointsOf({{1, 3}, {2, 3}, {3, 3}});
  EXPECT_EQ(RunFit(flat, FormOf('A'), 0, result, workspace), FitStatus::kFitted);
}

// Data whose sums the classic method could not form (squares of X near 1E200) are fitted in the
// scaled variable: no number too large arises.
TEST(FitChecks, NoOverflowWhereNoNumberIsLarge) {
  FitWorkspace workspace;
  FitResult result;
  ASSERT_EQ(
      RunFit(PointsOf({{1e200, 1}, {2e200, 2}, {3e200, 4}}), FormOf('A'), 0, result, workspace),
      FitStatus::kFitted);
  EXPECT_NEAR(result.coefficients[1], 1.5e-200, 1e-214);
  EXPECT_NEAR(result.coefficients[0], -2.0 / 3, 1e-14);
  // Points 1E-310 apart at one Y: the slope 0, not 0 times the 1E+310 that maps it.
  ASSERT_EQ(
      RunFit(PointsOf({{1e-310, 1}, {2e-310, 1}, {3e-310, 1}}), FormOf('A'), 0, result, workspace),
      FitStatus::kFitted);
  EXPECT_EQ(result.coefficients[0], 1);
  EXPECT_EQ(result.coefficients[1], 0);
  // Y near 1E160 about a line: the spread of Y is beyond a double, its correlation with the
  // line is not (and the slope's digits are all there).
  ASSERT_EQ(RunFit(PointsOf({{1, 1e160}, {2, 2e160}, {3, 3.000001e160}, {4, 4e160}}), FormOf('A'),
                   0, result, workspace),
            FitStatus::kFitted);
  ASSERT_TRUE(HasCorrelation(result));
  EXPECT_NEAR(result.correlation, 1, 1e-12);
  EXPECT_LT(result.estimatedRelativeErrors[1], 1e-12);
  ASSERT_EQ(RunFit(PointsOf({{1e200, 1}, {2e200, 2}}), FormOf('C'), 0, result, workspace),
            FitStatus::kFitted);
  EXPECT_NEAR(result.coefficients[1], std::log(2.0) / 1e200, 1e-14 * std::log(2.0) / 1e200);
  EXPECT_NEAR(result.coefficients[0], 0.5, 1e-14);
}

// An operation without a value (here 0/0: an exponential fit whose points all have weight 0
// leaves A = S1/S2 = 0/0) is said as what it is, not as a number too large.
TEST(FitChecks, InvalidOperationIsNoOverflow) {
  const MessageLines message = {
      "THE FIT COULD NOT BE COMPLETED: AN INVALID OPERATION (SUCH AS 0/0) GAVE A",
      "RESULT THAT IS NOT A NUMBER."};
  EXPECT_EQ(FitStatusMessage(FitStatus::kInvalidOperation), message);
  FitWorkspace workspace;
  FitResult result;
  const DataSet unweighted = WeightedPointsOf({{1, 2, 0}, {2, 3, 0}, {3, 5, 0}});
  ASSERT_FALSE(CheckFitData(unweighted, FormOf('C')));
  EXPECT_EQ(RunFit(unweighted, FormOf('C'), 0, result, workspace), FitStatus::kInvalidOperation);
  // Linear forms find no line through points of no weight: the columns have no size at all.
  EXPECT_EQ(RunFit(unweighted, FormOf('A'), 0, result, workspace),
            FitStatus::kSingularWhileScanning);
}

// The warning lists the coefficients whose estimated relative error exceeds 1E-6, three to a
// line; an error without bound has no digit left. None for an exponential fit, which has no
// estimate.
TEST(FitMessages, DigitsInDoubtListTheCoefficientsAndTheirErrors) {
  FitResult result;
  result.form = &FormOf('B');
  result.parameterCount = 6;
  result.estimatedRelativeErrors = {
      1e-6, 2.5e-6, 1e-12, 0.03125, std::numeric_limits<double>::infinity(), 0.5};
  ASSERT_TRUE(DigitsInDoubt(result));
  EXPECT_EQ(
      DigitsInDoubtMessage(result),
      (MessageLines{"THE DATA DO NOT ALLOW ALL THE DIGITS THE REPORT PRINTS. ROUNDING ERRORS MAY",
                    "CHANGE THESE COEFFICIENTS BY AS MUCH AS THE GIVEN FRACTION OF THEIR VALUE:",
                    "     B  2.5000E-0006     D  3.1250E-0002     E  NO DIGIT",
                    "     F  5.0000E-0001"}));
  result.estimatedRelativeErrors = {1e-6, 1e-7, 0, 0, 0, 0};
  EXPECT_FALSE(DigitsInDoubt(result));
  EXPECT_TRUE(DigitsInDoubtMessage(result).empty());
  result.form = &FormOf('C');
  result.parameterCount = 2;
  result.estimatedRelativeErrors = {1, 1};
  EXPECT_FALSE(DigitsInDoubt(result));
  EXPECT_TRUE(DigitsInDoubtMessage(result).empty());
}

}  // namespace
}  // namespace korval
