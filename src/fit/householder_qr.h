#pragma once

#include <array>
#include <cstddef>

#include "dataset/data_set.h"
#include "fit/fit_result.h"

namespace korval {

// The weighted design matrix of a linear fit, column by column over the points: the n columns
// of the coefficients, then the right-hand side as column n.
inline constexpr std::size_t kDesignColumns = kMaxParameters + 1;
using DesignColumn = std::array<double, kMaxPoints>;
using DesignMatrix = std::array<DesignColumn, kDesignColumns>;

// What a reflection needs of its column k: the square of its norm from row k down, and its
// products with the columns to its right (k + 1 .. n) over the same rows.
struct ColumnSums {
  double norm2 = 0;
  std::array<double, kDesignColumns> products{};
};

// Householder QR of the m x n matrix in columns 0..n - 1 of `a` (n = 2..kMaxParameters),
// applied to column n as well, from `first`, the sums of column 0 over all m rows (which the
// caller forms as it builds the matrix): afterwards R(i, j) = a[j][i] for i <= j < n and rows
// 0..n - 1 of column n hold those of Q^T b (the rest of it, and below the diagonal, is working
// space). Each reflection H = I - f v v^T adds magnitudes where it could cancel, which makes
// the factorization backward stable: R and Q^T b are exact for a matrix and a right-hand side
// within a few rounding errors of the given ones. With m < n, rows m..n - 1 are set to 0
// first (R then has zeros on its diagonal).
void FactorizeDesign(DesignMatrix& a, int m, int n, const ColumnSums& first);

// Solves R x = x in place for the leading n elements (R nonsingular).
void SolveUpperTriangular(const DesignMatrix& r, int n, std::array<double, kMaxParameters>& x);

// The inverse of R (upper triangular, nonsingular).
using SquareMatrix = std::array<std::array<double, kMaxParameters>, kMaxParameters>;
void InvertUpperTriangular(const DesignMatrix& r, int n, SquareMatrix& inverse);

}  // namespace korval
