// The classic method of the linear fit that the tests keep as their reference (see
// support/classic_fit.h): its solver and its normal equations, and the program's fit against
// it on data where the classic method keeps its digits.
#include "support/classic_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "dataset/data_file.h"
#include "fit/fit_run.h"
#include "support/data_sets.h"
#include "support/forms.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

ParameterMatrix MatrixOf(std::initializer_list<std::initializer_list<double>> rows) {
  ParameterMatrix m{};
  std::size_t i = 0;
  for (const auto& row : rows) {
    std::size_t j = 0;
    for (double v : row) m[i][j++] = v;
    ++i;
  }
  return m;
}

ParameterVector VectorOf(std::initializer_list<double> values) {
  ParameterVector v{};
  std::size_t i = 0;
  for (double value : values) v[i++] = value;
  return v;
}

struct Solved {
  ParameterMatrix inverse{};
  ParameterVector solution{};
  SolveStatus status = SolveStatus::kSolved;
};

Solved Solve(const ParameterMatrix& m, const ParameterVector& r, int n) {
  Solved s;
  s.status = SolveLinearSystem(m, s.inverse, r, s.solution, n);
  return s;
}

TEST(GaussJordan, DiagonalMatrixGivesReciprocalsWithoutExchanges) {
  const ParameterMatrix m = MatrixOf({{2, 0, 0}, {0, 5, 0}, {0, 0, 4}});
  const ParameterVector r = VectorOf({1, 10, -2});
  const Solved s = Solve(m, r, 3);
  EXPECT_EQ(s.status, SolveStatus::kSolved);
  EXPECT_EQ(s.inverse, MatrixOf({{0.5, 0, 0}, {0, 0.2, 0}, {0, 0, 0.25}}));
  EXPECT_EQ(s.solution, VectorOf({0.5, 2, -0.5}));
}

// A matrix whose pivots lie off the diagonal: rows are exchanged (with the elements of the
// right-hand side) and the column order of the inverse undone.
TEST(GaussJordan, GeneralMatrixInverseAndSolution) {
  const ParameterMatrix m = MatrixOf({{0, 2, 1}, {1, 0, 3}, {4, 1, 0}});
  const ParameterVector r = VectorOf({7, 10, 6});  // solution 1, 2, 3
  const Solved s = Solve(m, r, 3);
  ASSERT_EQ(s.status, SolveStatus::kSolved);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(s.solution[i], static_cast<double>(i + 1), 1e-14);
    for (std::size_t j = 0; j < 3; ++j) {
      double product = 0;
      for (std::size_t k = 0; k < 3; ++k) product += m[i][k] * s.inverse[k][j];
      EXPECT_NEAR(product, i == j ? 1 : 0, 1e-14) << i << "," << j;
    }
  }
}

// The caller's matrix and right-hand side stay unchanged; the symmetric
// positive definite matrix of a straight-line fit pivots on its diagonal.
TEST(GaussJordan, LeavesTheInputsAlone) {
  ParameterMatrix m = MatrixOf({{3, 6}, {6, 14}});
  ParameterVector r = VectorOf({9, 20});  // solution 1, 1
  const ParameterMatrix mBefore = m;
  const ParameterVector rBefore = r;
  ParameterMatrix inverse{};
  ParameterVector solution{};
  EXPECT_EQ(SolveLinearSystem(m, inverse, r, solution, 2), SolveStatus::kSolved);
  EXPECT_EQ(m, mBefore);
  EXPECT_EQ(r, rBefore);
  EXPECT_NEAR(solution[0], 1.0, 1e-14);
  EXPECT_NEAR(solution[1], 1.0, 1e-14);
  EXPECT_NEAR(inverse[0][0], 14.0 / 6, 1e-14);
  EXPECT_NEAR(inverse[0][1], -1.0, 1e-14);
}

// The two places a singular matrix is found, which the program's messages tell apart.
TEST(GaussJordan, SingularMatrices) {
  const struct {
    const char* what;
    ParameterMatrix matrix;
    int n;
    SolveStatus status;
  } cases[] = {
      // No points at all: nothing qualifies in the first pass.
      {"all zero", MatrixOf({{0, 0}, {0, 0}}), 2, SolveStatus::kSingularWhileScanning},
      // Form A, three points at X = 0: the second pass reuses the first pivot and the final
      // check of the counts finds column 1 used twice.
      {"straight line, all X = 0", MatrixOf({{3, 0}, {0, 0}}), 2,
       SolveStatus::kSingularByPivotCounts},
      // Form H, four points at X = 1: every element is 4 (see the next test).
      {"form H, all X = 1", MatrixOf({{4, 4, 4}, {4, 4, 4}, {4, 4, 4}}), 3,
       SolveStatus::kSingularWhileScanning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Solve(c.matrix, VectorOf({1, 1, 1}), c.n).status, c.status);
  }
}

// Form H with all X = 1: the first pass pivots at (1, 1); the second finds no candidate and
// reuses (1, 1), which takes back the first pass's elimination; the scan of the third pass finds
// column 1 used twice. The partial results are therefore the matrix and right-hand side as they
// came.
TEST(GaussJordan, FormHAllXOneStopsInTheThirdPass) {
  const ParameterMatrix m = MatrixOf({{4, 4, 4}, {4, 4, 4}, {4, 4, 4}});
  const ParameterVector r = VectorOf({1, 1, 1});
  const Solved s = Solve(m, r, 3);
  EXPECT_EQ(s.status, SolveStatus::kSingularWhileScanning);
  EXPECT_EQ(s.inverse, m);
  EXPECT_EQ(s.solution, r);
}

// Every element is exactly the number its own sum gives, terms added in ascending order of
// the points with (w * phi_i) * phi_j multiplied in that order.
TEST(ClassicFit, NormalEquationsSumEveryElementInOrder) {
  FitResult::PointValues y{};
  DataSet::Values w{};
  BasisMatrix basis{};
  for (std::size_t k = 0; k < kMaxPoints; ++k) {
    const double x = 0.37 * static_cast<double>(k + 1) - 20;
    y[k] = std::sin(x) * 1e3 + 0.1 * x;
    w[k] = 1 + 0.1 * static_cast<double>((k + 1) % 9);
    basis[k][0] = 1;
    for (std::size_t j = 1; j < kMaxParameters; ++j) basis[k][j] = basis[k][j - 1] * x;
  }
  for (int n = 2; n <= kMaxParameters; ++n) {
    ParameterMatrix m{};
    ParameterVector r{};
    BuildNormalEquations(y, w, basis, m, r, kMaxPoints, n);
    const auto size = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < size; ++i) {
      for (std::size_t j = 0; j < size; ++j) {
        double sum = 0;
        for (std::size_t k = 0; k < kMaxPoints; ++k) sum += (w[k] * basis[k][i]) * basis[k][j];
        EXPECT_EQ(m[i][j], sum) << n << ": " << i << "," << j;
      }
      double sum = 0;
      for (std::size_t k = 0; k < kMaxPoints; ++k) sum += (w[k] * y[k]) * basis[k][i];
      EXPECT_EQ(r[i], sum) << n << ": " << i;
    }
  }
}

// On data where the normal equations keep their digits (modest X, low degrees), the program's
// fit and the classic one agree to 1E-11 in every coefficient, standard deviation and
// statistic: the careful method changes nothing where the classic one was right.
TEST(ClassicFit, AgreesWithTheFitWhereTheDataAreWellConditioned) {
  const auto example = [](const char* name) {
    return ReadDataFile(TempFolder::Read(std::string(KORVAL_SOURCE_DIR) + "/data/examples/" + name))
        .data;
  };
  const DataSet cooling = example("cooling.dat");
  const DataSet decay = example("decay.dat");  // weighted
  const DataSet thermistor = example("thermistor.dat");
  const DataSet growing = WeightedPointsOf(
      {{0.5, 1.3, 1}, {1.0, 2.9, 2}, {2.0, 7.4, 0}, {3.5, 30.2, 1}, {5.0, 121.5, 0.5}, {4, 60, 1}});
  const struct {
    const char* what;
    const DataSet& data;
    char form;
    int parameterCount;
  } cases[] = {
      {"cooling A", cooling, 'A', 2},       {"cooling B3", cooling, 'B', 3},
      {"cooling B4", cooling, 'B', 4},      {"cooling D", cooling, 'D', 2},
      {"cooling G", cooling, 'G', 2},       {"decay D", decay, 'D', 2},
      {"decay B3", decay, 'B', 3},          {"thermistor E", thermistor, 'E', 2},
      {"thermistor I", thermistor, 'I', 2}, {"growing B4", growing, 'B', 4},
      {"growing E", growing, 'E', 2},       {"growing F", growing, 'F', 3},
      {"growing H", growing, 'H', 3},       {"growing J", growing, 'J', 2},
  };
  const auto expectClose = [](double ours, double classic, const std::string& what) {
    EXPECT_NEAR(ours, classic, 1e-11 * std::fabs(classic)) << what;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto classic = std::make_unique<ClassicFit>();
    FitClassically(c.data, FormOf(c.form), c.parameterCount, *classic);
    ASSERT_EQ(classic->status, SolveStatus::kSolved);
    FitResult result;
    FitWorkspace workspace;
    ASSERT_EQ(RunFit(c.data, FormOf(c.form), c.parameterCount, result, workspace),
              FitStatus::kFitted);
    const FitResult& old = classic->result;
    for (std::size_t j = 0; j < static_cast<std::size_t>(c.parameterCount); ++j) {
      expectClose(result.coefficients[j], old.coefficients[j], "coefficient");
      expectClose(result.coefficientStdDevs[j], old.coefficientStdDevs[j], "standard deviation");
    }
    expectClose(result.residualSumOfSquares, old.residualSumOfSquares, "residual sum");
    expectClose(result.pointStdDev, old.pointStdDev, "standard deviation of the points");
    for (std::size_t i = 0; i < static_cast<std::size_t>(c.data.count); ++i) {
      expectClose(result.calculatedValues[i], old.calculatedValues[i], "calculated value");
    }
    EXPECT_FALSE(DigitsInDoubt(result));
  }
}

}  // namespace
}  // namespace korval
