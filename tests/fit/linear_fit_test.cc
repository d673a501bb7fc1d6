#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

#include "fit/fit_run.h"
#include "fit/fit_statistics.h"
#include "support/classic_fit.h"
#include "support/data_sets.h"
#include "support/forms.h"
#include "ui/number_format.h"

namespace korval {
namespace {

struct Fit {
  FitResult result;
  FitWorkspace workspace;
  FitStatus status = FitStatus::kFitted;
  bool done = false;
};

Fit FitOf(const DataSet& data, char form, int parameterCount = 0) {
  Fit fit;
  fit.status = RunFit(data, FormOf(form), parameterCount, fit.result, fit.workspace);
  fit.done = fit.status == FitStatus::kFitted;
  return fit;
}

// Every element is the weighted sum of its products; a point of weight 0 adds nothing to the
// sums but still gets its calculated value and difference and counts in the statistics.
TEST(LinearFit, NormalEquationsAndAPointOfWeightZero) {
  DataSet data = PointsOf({{1, 2}, {2, 3}, {4, 3}, {5, 100}});
  data.weight[1] = 3;
  data.weight[3] = 0;
  const Fit fit = FitOf(data, 'A');
  ASSERT_TRUE(fit.done);
  const auto classic = std::make_unique<ClassicFit>();
  FitClassically(data, FormOf('A'), 2, *classic);
  const ParameterMatrix& m = classic->normalMatrix;
  const ParameterVector& r = classic->rightHandSide;
  EXPECT_EQ(m[0][0], 1 + 3 + 1);
  EXPECT_EQ(m[0][1], 1 + 6 + 4);
  EXPECT_EQ(m[1][0], 1 + 6 + 4);
  EXPECT_EQ(m[1][1], 1 + 12 + 16);
  EXPECT_EQ(r[0], 2 + 9 + 3);
  EXPECT_EQ(r[1], 2 + 18 + 12);
  // The point of weight 0 takes no part in the line: the line through the other three.
  DataSet without = PointsOf({{1, 2}, {2, 3}, {4, 3}});
  without.weight[1] = 3;
  const Fit other = FitOf(without, 'A');
  ASSERT_TRUE(other.done);
  EXPECT_DOUBLE_EQ(fit.result.coefficients[0], other.result.coefficients[0]);
  EXPECT_DOUBLE_EQ(fit.result.coefficients[1], other.result.coefficients[1]);
  // The line through the weighted points, evaluated at the fourth point too.
  const double a = fit.result.coefficients[0];
  const double b = fit.result.coefficients[1];
  EXPECT_DOUBLE_EQ(fit.result.calculatedValues[3], a + b * 5);
  EXPECT_DOUBLE_EQ(fit.result.differences[3], a + b * 5 - 100);
  double rss = 0;
  for (std::size_t i = 0; i < 4; ++i) rss += std::pow(fit.result.differences[i], 2);
  EXPECT_DOUBLE_EQ(fit.result.residualSumOfSquares, rss);
  EXPECT_DOUBLE_EQ(fit.result.pointStdDev, std::sqrt(rss / 2));
}

// With as many points as coefficients the line passes through both points; nu = 1.
TEST(LinearFit, TwoPointsGiveOneDegreeOfFreedom) {
  const Fit fit = FitOf(PointsOf({{1, 3}, {3, 7}}), 'A');
  ASSERT_TRUE(fit.done);
  EXPECT_NEAR(fit.result.coefficients[0], 1, 1e-14);
  EXPECT_NEAR(fit.result.coefficients[1], 2, 1e-14);
  EXPECT_NEAR(fit.result.differences[0], 0, 1e-14);
  EXPECT_NEAR(fit.result.differences[1], 0, 1e-14);
  EXPECT_EQ(fit.result.pointStdDev, std::sqrt(fit.result.residualSumOfSquares));
  for (std::size_t j = 0; j < 2; ++j) {
    EXPECT_EQ(fit.result.confidenceHalfWidths[j], fit.result.coefficientStdDevs[j] * StudentT95(1));
  }
  EXPECT_EQ(FormatFixed(StudentT95(1), 0, 6), "12.669026");
}

TEST(LinearFit, TenDegreesOfFreedomAndTheStatistics) {
  DataSet data;
  for (int i = 1; i <= 13; ++i) {  // form H: 13 points, 3 coefficients
    const auto at = static_cast<std::size_t>(i - 1);
    data.x[at] = i;
    data.y[at] = 2 + 0.5 * i + 3.0 / (i * i) + (i % 3 - 1) * 0.1;
    data.weight[at] = 1;
  }
  data.count = 13;
  const Fit fit = FitOf(data, 'H');
  ASSERT_TRUE(fit.done);
  const FitResult& r = fit.result;
  EXPECT_EQ(r.parameterCount, 3);
  double sy = 0;
  double syy = 0;
  for (std::size_t i = 0; i < 13; ++i) {
    sy += r.dependentValues[i];
    syy += r.dependentValues[i] * r.dependentValues[i];
  }
  // The spread of Y is summed about the first value (see ComputeFitStatistics): the same to
  // rounding.
  EXPECT_NEAR(r.correlation, std::sqrt(1 - r.residualSumOfSquares / (syy - sy * sy / 13)), 1e-15);
  EXPECT_EQ(r.pointStdDev, std::sqrt(r.residualSumOfSquares / 10));
  // The standard deviations are those of the diagonal of the inverse normal matrix, which the
  // classic method computes.
  const auto classic = std::make_unique<ClassicFit>();
  FitClassically(data, FormOf('H'), 3, *classic);
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_NEAR(r.coefficientStdDevs[j], std::sqrt(classic->inverseMatrix[j][j]) * r.pointStdDev,
                1e-12 * r.coefficientStdDevs[j]);
    EXPECT_EQ(r.confidenceHalfWidths[j], r.coefficientStdDevs[j] * StudentT95(10));
  }
  EXPECT_EQ(FormatFixed(StudentT95(10), 0, 6), "2.228133");
}

// Doubling every weight doubles the normal matrix exactly: the same coefficients, residual sum
// and correlation, standard deviations smaller by 1/sqrt(2).
TEST(LinearFit, AllWeightsTwoAgainstOne) {
  const auto points = {std::pair{0.5, 1.1}, {1.5, 2.9}, {2.0, 4.2}, {3.5, 6.8}, {4.0, 8.3}};
  const Fit one = FitOf(PointsOf(points, 1), 'B', 3);
  const Fit two = FitOf(PointsOf(points, 2), 'B', 3);
  ASSERT_TRUE(one.done && two.done);
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_EQ(two.result.coefficients[j], one.result.coefficients[j]);
    EXPECT_NEAR(two.result.coefficientStdDevs[j], one.result.coefficientStdDevs[j] / std::sqrt(2),
                1e-15 * one.result.coefficientStdDevs[j]);
  }
  EXPECT_EQ(two.result.residualSumOfSquares, one.result.residualSumOfSquares);
  EXPECT_EQ(two.result.correlation, one.result.correlation);
}

// Form D works on the natural logarithms: the differences, the point standard deviation and
// the correlation are those of Ln Y, and the data set keeps its Y values.
TEST(LinearFit, FormDWorksOnLogarithms) {
  const DataSet data = PointsOf({{0, 2.0}, {1, 5.7}, {2, 14.2}, {3, 41.0}});
  const Fit fit = FitOf(data, 'D');
  ASSERT_TRUE(fit.done);
  EXPECT_EQ(data.y[2], 14.2);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(fit.result.dependentValues[i], std::log(data.y[i]));
    const double lnCalc = fit.result.coefficients[0] + fit.result.coefficients[1] * data.x[i];
    EXPECT_DOUBLE_EQ(fit.result.calculatedValues[i], lnCalc);
    EXPECT_EQ(fit.result.differences[i],
              fit.result.calculatedValues[i] - fit.result.dependentValues[i]);
  }
  // The logarithms lie close to a line, the Y values do not.
  EXPECT_LT(fit.result.residualSumOfSquares, 0.01);
  EXPECT_GT(fit.result.correlation, 0.999);
}

TEST(LinearFit, PerfectFitHasCorrelationOneAndNoSpread) {
  // Symmetric X keep the normal matrix diagonal, so the coefficients come out exact.
  const Fit fit = FitOf(PointsOf({{-2, -3}, {-1, -1}, {0, 1}, {1, 3}, {2, 5}}), 'A');
  ASSERT_TRUE(fit.done);
  EXPECT_EQ(fit.result.residualSumOfSquares, 0);
  EXPECT_EQ(fit.result.correlation, 1);
  EXPECT_EQ(fit.result.pointStdDev, 0);
  EXPECT_EQ(fit.result.coefficientStdDevs[0], 0);
  EXPECT_EQ(fit.result.coefficientStdDevs[1], 0);
}

TEST(LinearFit, CorrelationWithoutAValue) {
  // All Y equal: Syy - Sy*Sy/N is 0 (here 0.1 makes it a rounding residue, not 0).
  const Fit flat = FitOf(PointsOf({{1, 0.1}, {2, 0.1}, {3, 0.1}}), 'A');
  ASSERT_TRUE(flat.done);
  EXPECT_FALSE(HasCorrelation(flat.result));
  // A weighted fit that ignores a far point: the residual sum exceeds the spread of Y.
  DataSet data = PointsOf({{0, 0}, {1, 1}, {2, 100}});
  data.weight[2] = 0;
  const Fit weighted = FitOf(data, 'A');
  ASSERT_TRUE(weighted.done);
  EXPECT_FALSE(HasCorrelation(weighted.result));
  EXPECT_TRUE(HasCorrelation(FitOf(PointsOf({{0, 0}, {1, 1}, {2, 1}}), 'A').result));
}

// The first solution is refined only where that can change a digit the report prints: not for
// points near X = 0 on a smooth curve, but for calendar years, where the printed coefficients
// are large numbers that nearly cancel.
TEST(LinearFit, RefinedOnlyWhereItCanMatter) {
  const auto fit = [](double firstX, double step) {
    DataSet data;
    data.count = 60;
    for (int i = 0; i < data.count; ++i) {
      const auto at = static_cast<std::size_t>(i);
      data.x[at] = firstX + step * i;
      data.y[at] = 1 - 2 * i * step + 0.5 * std::pow(i * step, 2) + 0.01 * std::sin(37.0 * i);
      data.weight[at] = 1 + i % 4;
    }
    Fit result = FitOf(data, 'B', 5);
    EXPECT_TRUE(result.done);
    return result;
  };
  EXPECT_FALSE(fit(0.03, 0.03).workspace.refined);
  EXPECT_TRUE(fit(1990, 1).workspace.refined);
}

TEST(LinearFit, SingularNormalMatrices) {
  const struct {
    const char* what;
    DataSet data;
    char form;
    FitStatus status;
  } cases[] = {
      {"no points", DataSet{}, 'A', FitStatus::kSingularWhileScanning},
      {"form A, all X = 0", PointsOf({{0, 1}, {0, 2}, {0, 4}}), 'A',
       FitStatus::kSingularByPivotCounts},
      {"form H, all X = 1", PointsOf({{1, 1}, {1, 2}, {1, 4}, {1, 5}}), 'H',
       FitStatus::kSingularWhileScanning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FitOf(c.data, c.form).status, c.status);
  }
}

}  // namespace
}  // namespace korval
