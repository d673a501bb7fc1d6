#include "fit/exponential_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <tuple>

#include "support/data_sets.h"
#include "support/screen_console.h"

namespace korval {
namespace {

FitResult FitOf(ScreenConsole& console, const DataSet& data) {
  FitResult result;
  result.dependentValues = data.y;
  FitExponential(console, data.x, data.weight, data.count, result);
  return result;
}

DataSet OnTheCurve(double weight) {
  DataSet data;
  for (int i = 1; i <= 5; ++i) {
    const auto at = static_cast<std::size_t>(i);
    data.x[at] = i - 1;
    data.y[at] = 2 * std::exp(0.5 * (i - 1));
    data.weight[at] = weight;
  }
  data.count = 5;
  return data;
}

TEST(ExponentialFit, PointsOnTheCurveEndAfterOneIteration) {
  ScreenConsole console;
  console.PressKeys("xyz");
  console.Write("old text");
  const FitResult r = FitOf(console, OnTheCurve(1));
  EXPECT_EQ(console.screen().TrimmedRow(1), "Carrying out iteration # 1");
  EXPECT_EQ(console.screen().TrimmedRow(2), "");
  EXPECT_EQ(console.PendingKeys(), 3u);  // no key wait
  EXPECT_EQ(r.iterations, 1);
  EXPECT_EQ(r.iterationEnd, IterationEnd::kConverged);
  EXPECT_EQ(r.parameterCount, 2);
  EXPECT_NEAR(r.coefficients[1], 2, 1e-13);
  EXPECT_NEAR(r.coefficients[2], 0.5, 1e-14);
  for (std::size_t i = 1; i <= 5; ++i) EXPECT_NEAR(r.differences[i], 0, 1e-13);
  EXPECT_LT(r.residualSumOfSquares, 1e-25);
}

TEST(ExponentialFit, DoubledWeightsChangeNothing) {
  DataSet one = OnTheCurve(1);
  one.y[2] *= 1.1;
  one.y[4] *= 0.95;
  DataSet two = one;
  for (std::size_t i = 1; i <= 5; ++i) two.weight[i] = 2;
  ScreenConsole console;
  const FitResult a = FitOf(console, one);
  const FitResult b = FitOf(console, two);
  EXPECT_GT(a.iterations, 1);
  EXPECT_EQ(b.iterations, a.iterations);
  EXPECT_EQ(b.coefficients[1], a.coefficients[1]);
  EXPECT_EQ(b.coefficients[2], a.coefficients[2]);
}

// A point of weight 0 takes no part in the iteration, but in the residual sum (unweighted, in
// Y) it does.
TEST(ExponentialFit, PointOfWeightZero) {
  const DataSet without = OnTheCurve(1);
  DataSet with = without;
  with.count = 6;
  with.x[6] = 1.5;
  with.y[6] = 50;
  with.weight[6] = 0;
  ScreenConsole console;
  const FitResult a = FitOf(console, without);
  const FitResult b = FitOf(console, with);
  EXPECT_NEAR(b.coefficients[1], a.coefficients[1], 1e-6);
  EXPECT_NEAR(b.coefficients[2], a.coefficients[2], 1e-6);
  EXPECT_NEAR(b.differences[6], 2 * std::exp(0.75) - 50, 1e-5);
  EXPECT_NEAR(b.residualSumOfSquares, b.differences[6] * b.differences[6], 1e-9);
}

// Only the point at X = 0 has weight, so every sum with X in it is 0 and so is the derivative.
TEST(ExponentialFit, ZeroDerivativeSetsBToOne) {
  ScreenConsole console;
  console.PressKeys(" ");
  const FitResult r = FitOf(console, WeightedPointsOf({{0, 1, 1}, {1, 5, 0}}));
  const TextScreen& screen = console.screen();
  EXPECT_EQ(screen.TrimmedRow(1), "Carrying out iteration # 1");
  EXPECT_EQ(screen.TrimmedRow(2), "");
  EXPECT_EQ(screen.TrimmedRow(3),
            "ERROR IN EXPONENTIAL FITTING PROCEDURE; SLOPE = 0.  Procedure terminated with");
  EXPECT_EQ(screen.TrimmedRow(4),
            "Exponential Parameter B set equal to 1.0.  Recommend that data be fit to");
  EXPECT_EQ(screen.TrimmedRow(5), "Functional form ln(Y) = A + BX.  Press any key to continue...");
  EXPECT_EQ(screen.row(), 6);
  EXPECT_EQ(console.PendingKeys(), 0u);
  EXPECT_EQ(r.iterations, 1);
  EXPECT_EQ(r.iterationEnd, IterationEnd::kZeroSlope);
  EXPECT_EQ(r.coefficients[1], 1);  // A = S1/S2 with f = 1
  EXPECT_EQ(r.coefficients[2], 1.0);
  EXPECT_NEAR(r.differences[2], std::exp(1.0) - 5, 1e-15);
}

// Two points at X = 3 and one at X = 6: the criterion keeps falling as B goes to minus
// infinity, and Newton's steps settle near +0.083 without end.
TEST(ExponentialFit, NoConvergenceInThirtyIterations) {
  ScreenConsole console;
  console.PressKeys(" ");
  const FitResult r = FitOf(console, WeightedPointsOf({{3, 12, 1}, {3, 3, 1}, {6, 4, 1}}));
  const std::string transcript = console.TakeTranscript();
  const std::string ending =
      "Carrying out iteration # 30\r\n"
      "\r\n"
      "IN EXPONENTIAL FITTING PROCEDURE NO CONVERGENCE WAS OBTAINED IN 30\r\n"
      "ITERATIONS.   Final values after 30 iterations returned as results.\r\n"
      "Press any key to continue...\r\n";
  ASSERT_GE(transcript.size(), ending.size());
  EXPECT_EQ(transcript.substr(transcript.size() - ending.size()), ending);
  EXPECT_EQ(transcript.find("iteration # 31"), std::string::npos);
  EXPECT_EQ(console.PendingKeys(), 0u);
  EXPECT_EQ(r.iterations, 30);
  EXPECT_EQ(r.iterationEnd, IterationEnd::kNoConvergence);
  EXPECT_TRUE(std::isfinite(r.coefficients[1]) && std::isfinite(r.coefficients[2]));
}

}  // namespace
}  // namespace korval
