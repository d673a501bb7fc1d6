#include "fit/exponential_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "support/data_sets.h"

namespace korval {
namespace {

struct Fit {
  FitResult result;
  IterationEnd end = IterationEnd::kConverged;
  std::vector<int> progress;  // the iteration numbers the fit told
};

Fit FitOf(const DataSet& data) {
  Fit fit;
  fit.result.dependentValues = data.y;
  const auto tell = [&fit](int iteration) { fit.progress.push_back(iteration); };
  fit.end = FitExponential(data.x, data.weight, data.count, fit.result, tell);
  return fit;
}

DataSet OnTheCurve(double weight) {
  DataSet data;
  for (int i = 0; i < 5; ++i) {
    const auto at = static_cast<std::size_t>(i);
    data.x[at] = i;
    data.y[at] = 2 * std::exp(0.5 * i);
    data.weight[at] = weight;
  }
  data.count = 5;
  return data;
}

TEST(ExponentialFit, PointsOnTheCurveEndAfterOneIteration) {
  const Fit fit = FitOf(OnTheCurve(1));
  const FitResult& r = fit.result;
  EXPECT_EQ(fit.progress, std::vector<int>{1});
  EXPECT_EQ(fit.end, IterationEnd::kConverged);
  EXPECT_EQ(r.iterations, 1);
  EXPECT_EQ(r.iterationEnd, IterationEnd::kConverged);
  EXPECT_EQ(r.parameterCount, 2);
  EXPECT_NEAR(r.coefficients[0], 2, 1e-13);
  EXPECT_NEAR(r.coefficients[1], 0.5, 1e-14);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(r.differences[i], 0, 1e-13);
  EXPECT_LT(r.residualSumOfSquares, 1e-25);
}

TEST(ExponentialFit, DoubledWeightsChangeNothing) {
  DataSet one = OnTheCurve(1);
  one.y[1] *= 1.1;
  one.y[3] *= 0.95;
  DataSet two = one;
  for (std::size_t i = 0; i < 5; ++i) two.weight[i] = 2;
  const FitResult a = FitOf(one).result;
  const FitResult b = FitOf(two).result;
  EXPECT_GT(a.iterations, 1);
  EXPECT_EQ(b.iterations, a.iterations);
  EXPECT_EQ(b.coefficients[0], a.coefficients[0]);
  EXPECT_EQ(b.coefficients[1], a.coefficients[1]);
}

// A point of weight 0 takes no part in the iteration, but in the residual sum (unweighted, in
// Y) it does.
TEST(ExponentialFit, PointOfWeightZero) {
  const DataSet without = OnTheCurve(1);
  DataSet with = without;
  with.count = 6;
  with.x[5] = 1.5;
  with.y[5] = 50;
  with.weight[5] = 0;
  const FitResult a = FitOf(without).result;
  const FitResult b = FitOf(with).result;
  EXPECT_NEAR(b.coefficients[0], a.coefficients[0], 1e-6);
  EXPECT_NEAR(b.coefficients[1], a.coefficients[1], 1e-6);
  EXPECT_NEAR(b.differences[5], 2 * std::exp(0.75) - 50, 1e-5);
  EXPECT_NEAR(b.residualSumOfSquares, b.differences[5] * b.differences[5], 1e-9);
}

// Only the point at X = 0 has weight, so every sum with X in it is 0 and so is the derivative.
TEST(ExponentialFit, ZeroDerivativeSetsBToOne) {
  const Fit fit = FitOf(WeightedPointsOf({{0, 1, 1}, {1, 5, 0}}));
  const FitResult& r = fit.result;
  EXPECT_EQ(fit.progress, std::vector<int>{1});
  EXPECT_EQ(fit.end, IterationEnd::kZeroSlope);
  EXPECT_EQ(r.iterations, 1);
  EXPECT_EQ(r.iterationEnd, IterationEnd::kZeroSlope);
  EXPECT_EQ(r.coefficients[0], 1);  // A = S1/S2 with f = 1
  EXPECT_EQ(r.coefficients[1], 1.0);
  EXPECT_NEAR(r.differences[1], std::exp(1.0) - 5, 1e-15);
}

// Two points at X = 3 and one at X = 6: the criterion keeps falling as B goes to minus
// infinity, and Newton's steps settle near +0.083 without end.
TEST(ExponentialFit, NoConvergenceInThirtyIterations) {
  const Fit fit = FitOf(WeightedPointsOf({{3, 12, 1}, {3, 3, 1}, {6, 4, 1}}));
  const FitResult& r = fit.result;
  std::vector<int> thirty;
  for (int i = 1; i <= 30; ++i) thirty.push_back(i);
  EXPECT_EQ(fit.progress, thirty);
  EXPECT_EQ(fit.end, IterationEnd::kNoConvergence);
  EXPECT_EQ(r.iterations, 30);
  EXPECT_EQ(r.iterationEnd, IterationEnd::kNoConvergence);
  EXPECT_TRUE(std::isfinite(r.coefficients[0]) && std::isfinite(r.coefficients[1]));
}

// The Newton steps work in X less the centre of the points: calendar years, or X near 1E5,
// give the slope of the same points at X = 0 .. 30 and their calculated values (the sums in X
// itself cancel: at X near 1E5 they gave B = 0).
TEST(ExponentialFit, FarFromZeroAsNearIt) {
  const auto growth = [](double offset) {
    DataSet data;
    for (int i = 0; i < 31; ++i) {
      const auto at = static_cast<std::size_t>(i);
      data.x[at] = offset + i;
      data.y[at] = 350 * std::exp(0.012 * i) * (1 + 0.01 * std::sin(2.3 * i));
      data.weight[at] = 1;
    }
    data.count = 31;
    return data;
  };
  const Fit near = FitOf(growth(0));
  ASSERT_EQ(near.end, IterationEnd::kConverged);
  for (const double offset : {1990.0, 1e5}) {
    SCOPED_TRACE(offset);
    const Fit far = FitOf(growth(offset));
    EXPECT_EQ(far.end, IterationEnd::kConverged);
    EXPECT_NEAR(far.result.coefficients[1], near.result.coefficients[1],
                1e-9 * near.result.coefficients[1]);
    for (std::size_t i = 0; i < 31; ++i) {
      EXPECT_NEAR(far.result.calculatedValues[i], near.result.calculatedValues[i],
                  1e-7 * near.result.calculatedValues[i]);
    }
  }
}

}  // namespace
}  // namespace korval
