// The refusals of fits and their messages: the data checked before the fit, the fits that end
// without a result, and the warnings of an exponential iteration that ended early.
#include "report/fit_messages.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "fit/fit_checks.h"
#include "fit/fit_run.h"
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
    int iterations;  // form C: where the iteration stopped
  } cases[] = {
      // Squares of X near 1E200 overflow in the normal equations. Solved, they would give the
      // finite but wrong slope 0, so they are not solved (no singular matrix either).
      {"normal equations", PointsOf({{1e200, 1}, {2e200, 2}, {3e200, 4}}), 'A', 0},
      // Y values near 1E300: the fit is fine but the sum of their squares is not.
      {"sum of squares of Y", PointsOf({{1, 1e300}, {2, 2e300}, {3, 4e300}}), 'A', 0},
      // Exponential fits: X whose squares overflow in the start value, and sums that overflow
      // in the first iteration; either ends the fit at once.
      {"exponential start value", PointsOf({{1e200, 1}, {2e200, 2}}), 'C', 0},
      {"exponential sums", PointsOf({{0, 1e-300}, {1, 1e300}, {2, 1e-300}}), 'C', 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(CheckFitData(c.data, FormOf(c.form)));
    EXPECT_EQ(RunFit(c.data, FormOf(c.form), 0, result, workspace), FitStatus::kNumberTooLarge);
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

}  // namespace
}  // namespace korval
