#include "fit/gauss_jordan.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "support/screen_console.h"

namespace korval {
namespace {

ParameterMatrix MatrixOf(std::initializer_list<std::initializer_list<double>> rows) {
  ParameterMatrix m{};
  std::size_t i = 1;
  for (const auto& row : rows) {
    std::size_t j = 1;
    for (double v : row) m[i][j++] = v;
    ++i;
  }
  return m;
}

ParameterVector VectorOf(std::initializer_list<double> values) {
  ParameterVector v{};
  std::size_t i = 1;
  for (double value : values) v[i++] = value;
  return v;
}

struct Solved {
  ParameterMatrix inverse{};
  ParameterVector solution{};
  bool singular = false;
  std::string messages;
};

Solved Solve(const ParameterMatrix& m, const ParameterVector& r, int n) {
  ScreenConsole console;
  Solved s;
  SolveLinearSystem(console, m, s.inverse, r, s.solution, n, s.singular);
  s.messages = console.TakeTranscript();
  return s;
}

TEST(GaussJordan, DiagonalMatrixGivesReciprocalsWithoutExchanges) {
  const ParameterMatrix m = MatrixOf({{2, 0, 0}, {0, 5, 0}, {0, 0, 4}});
  const ParameterVector r = VectorOf({1, 10, -2});
  const Solved s = Solve(m, r, 3);
  EXPECT_FALSE(s.singular);
  EXPECT_EQ(s.messages, "");
  EXPECT_EQ(s.inverse, MatrixOf({{0.5, 0, 0}, {0, 0.2, 0}, {0, 0, 0.25}}));
  EXPECT_EQ(s.solution, VectorOf({0.5, 2, -0.5}));
}

// A matrix whose pivots lie off the diagonal: rows are exchanged and the column order undone.
TEST(GaussJordan, GeneralMatrixInverseAndSolution) {
  const ParameterMatrix m = MatrixOf({{0, 2, 1}, {1, 0, 3}, {4, 1, 0}});
  const ParameterVector r = VectorOf({7, 10, 6});  // solution 1, 2, 3
  const Solved s = Solve(m, r, 3);
  ASSERT_FALSE(s.singular);
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_NEAR(s.solution[i], static_cast<double>(i), 1e-14);
    for (std::size_t j = 1; j <= 3; ++j) {
      double product = 0;
      for (std::size_t k = 1; k <= 3; ++k) product += m[i][k] * s.inverse[k][j];
      EXPECT_NEAR(product, i == j ? 1 : 0, 1e-14) << i << "," << j;
    }
  }
}

// The caller's matrix and right-hand side are taken by value and stay unchanged; the symmetric
// positive definite matrix of a straight-line fit pivots on its diagonal.
TEST(GaussJordan, LeavesTheInputsAlone) {
  ParameterMatrix m = MatrixOf({{3, 6}, {6, 14}});
  ParameterVector r = VectorOf({9, 20});  // solution 1, 1
  const ParameterMatrix mBefore = m;
  const ParameterVector rBefore = r;
  ScreenConsole console;
  ParameterMatrix inverse{};
  ParameterVector solution{};
  bool singular = true;
  SolveLinearSystem(console, m, inverse, r, solution, 2, singular);
  EXPECT_FALSE(singular);
  EXPECT_EQ(m, mBefore);
  EXPECT_EQ(r, rBefore);
  EXPECT_NEAR(solution[1], 1.0, 1e-14);
  EXPECT_NEAR(solution[2], 1.0, 1e-14);
  EXPECT_NEAR(inverse[1][1], 14.0 / 6, 1e-14);
  EXPECT_NEAR(inverse[1][2], -1.0, 1e-14);
}

TEST(GaussJordan, SingularMatrices) {
  const struct {
    const char* what;
    ParameterMatrix matrix;
    int n;
    const char* message;
  } cases[] = {
      // No points at all: nothing qualifies in the first pass.
      {"all zero", MatrixOf({{0, 0}, {0, 0}}), 2, "ERROR: Matrix is Singular.\r\n"},
      // Form A, three points at X = 0: the second pass reuses the first pivot and the final
      // check of the counts finds column 1 used twice.
      {"straight line, all X = 0", MatrixOf({{3, 0}, {0, 0}}), 2, "ERROR: Matrix is singular.\r\n"},
      // Form H, four points at X = 1: every element is 4.
      {"form H, all X = 1", MatrixOf({{4, 4, 4}, {4, 4, 4}, {4, 4, 4}}), 3,
       "ERROR: Matrix is Singular.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Solved s = Solve(c.matrix, VectorOf({1, 1, 1}), c.n);
    EXPECT_TRUE(s.singular);
    EXPECT_EQ(s.messages, c.message);
  }
}

// Form H with all X = 1: the first pass takes (1, 1), the rest becomes exactly 0, the second
// pass keeps the position, and the scan of the third pass finds column 1 used twice.
TEST(GaussJordan, FormHAllXOneStopsInTheThirdPass) {
  ParameterMatrix a = MatrixOf({{4, 4, 4}, {4, 4, 4}, {4, 4, 4}});
  ParameterVector b = VectorOf({1, 1, 1});
  GaussJordanState state{a, b, 3};
  ScreenConsole console;
  EXPECT_FALSE(GaussJordanEliminate(console, state));
  EXPECT_EQ(console.TakeTranscript(), "ERROR: Matrix is Singular.\r\n");
  EXPECT_EQ(state.pivotCounts[1], 2);
  EXPECT_EQ(state.pivotCounts[2], 0);
  EXPECT_EQ(state.pivotColumns[2], 1);  // the second pass reused (1, 1)
  EXPECT_EQ(state.pivotColumns[3], 0);  // the third pass never chose
}

TEST(GaussJordan, InterchangeRows) {
  ParameterMatrix a = MatrixOf({{1, 2}, {3, 4}});
  ParameterVector b = VectorOf({5, 6});
  InterchangeRows(a, b, 1, 2, 2);
  EXPECT_EQ(a, MatrixOf({{3, 4}, {1, 2}}));
  EXPECT_EQ(b, VectorOf({6, 5}));
}

}  // namespace
}  // namespace korval
