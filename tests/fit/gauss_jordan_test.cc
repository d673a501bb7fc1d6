#include "fit/gauss_jordan.h"

#include <gtest/gtest.h>

#include <initializer_list>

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

}  // namespace
}  // namespace korval
