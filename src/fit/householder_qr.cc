#include "fit/householder_qr.h"

#include <cmath>
#include <utility>

#include "fit/pairs.h"

namespace korval {
namespace {

// Reflection k of a factorization of n columns (and the right-hand side in column n) over m
// rows, with the sums of column k from row k down; on return `sums` holds those of column
// k + 1 from row k + 1 down. One pass over the rows both applies the reflection to the columns
// to the right and forms the next sums from what it wrote, two rows at a time. The column
// counts are constants, so that the sums stay in registers.
template <std::size_t n, std::size_t k>
void Reflect(DesignMatrix& a, std::size_t m, ColumnSums& sums) {
  constexpr std::size_t kRest = n - k;  // columns k + 1 .. n
  const DesignColumn& v = a[k];
  // With nothing from the diagonal down, R(k, k) = 0 and the reflection is the identity.
  double scaled[kRest] = {};
  if (sums.norm2 != 0) {
    // H = I - f v v^T with v = column k less alpha e_k: alpha has the sign opposite to x0, so
    // x0 - alpha adds magnitudes; v^T column j = its product with column k less alpha times
    // its element in row k.
    const double x0 = v[k];
    const double alpha = x0 >= 0 ? -std::sqrt(sums.norm2) : std::sqrt(sums.norm2);
    const double head = x0 - alpha;
    const double factor = 1 / (sums.norm2 - alpha * x0);  // 2 / (v^T v)
#pragma GCC unroll 8
    for (std::size_t j = 0; j < kRest; ++j) {
      double& top = a[k + 1 + j][k];
      scaled[j] = factor * (sums.products[k + 1 + j] - alpha * top);
      top -= scaled[j] * head;
    }
    a[k][k] = alpha;
  }
  // Below row k the last reflection changes only Q^T b under R, which nobody reads.
  if constexpr (k + 1 == n) return;
  ColumnSums next;
  Pair norm2 = {0, 0};
  Pair products[kRest] = {};
  std::size_t i = k + 1;
  for (; i + 1 < m; i += 2) {
    const Pair vi = LoadPair(&v[i]);
    double* const nextColumn = &a[k + 1][i];
    const Pair w = LoadPair(nextColumn) - BothOf(scaled[0]) * vi;
    StorePair(nextColumn, w);
    norm2 += w * w;
#pragma GCC unroll 8
    for (std::size_t j = 1; j < kRest; ++j) {
      double* const at = &a[k + 1 + j][i];
      const Pair updated = LoadPair(at) - BothOf(scaled[j]) * vi;
      StorePair(at, updated);
      products[j] += w * updated;
    }
  }
  if (i < m) {
#pragma GCC unroll 8
    for (std::size_t j = 0; j < kRest; ++j) a[k + 1 + j][i] -= scaled[j] * v[i];
    const double w = a[k + 1][i];
    next.norm2 = w * w;
    for (std::size_t j = 1; j < kRest; ++j) next.products[k + 1 + j] = w * a[k + 1 + j][i];
  }
  next.norm2 += norm2[0] + norm2[1];
  for (std::size_t j = 1; j < kRest; ++j) {
    next.products[k + 1 + j] += products[j][0] + products[j][1];
  }
  sums = next;
}

template <std::size_t n>
void Factorize(DesignMatrix& a, std::size_t m, ColumnSums sums) {
  [&]<std::size_t... k>(std::index_sequence<k...>) {
    (Reflect<n, k>(a, m, sums), ...);
  }
  (std::make_index_sequence<n>{});
}

}  // namespace

void FactorizeDesign(DesignMatrix& a, int m, int n, const ColumnSums& first) {
  auto rows = static_cast<std::size_t>(m);
  for (; rows < static_cast<std::size_t>(n); ++rows) {
    for (std::size_t j = 0; j <= static_cast<std::size_t>(n); ++j) a[j][rows] = 0;
  }
  switch (n) {
    case 2:
      return Factorize<2>(a, rows, first);
    case 3:
      return Factorize<3>(a, rows, first);
    case 4:
      return Factorize<4>(a, rows, first);
    case 5:
      return Factorize<5>(a, rows, first);
    case 6:
      return Factorize<6>(a, rows, first);
    default:
      return;
  }
}

void SolveUpperTriangular(const DesignMatrix& r, int n, std::array<double, kMaxParameters>& x) {
  for (auto i = static_cast<std::size_t>(n); i-- > 0;) {
    double sum = x[i];
    for (std::size_t j = i + 1; j < static_cast<std::size_t>(n); ++j) sum -= r[j][i] * x[j];
    x[i] = sum / r[i][i];
  }
}

void InvertUpperTriangular(const DesignMatrix& r, int n, SquareMatrix& inverse) {
  const auto size = static_cast<std::size_t>(n);
  std::array<double, kMaxParameters> reciprocals{};
  for (std::size_t i = 0; i < size; ++i) reciprocals[i] = 1 / r[i][i];
  for (std::size_t j = 0; j < size; ++j) {
    // Column j of the inverse: R x = e_j, from the bottom up.
    for (std::size_t i = size; i-- > 0;) {
      if (i > j) {
        inverse[i][j] = 0;
        continue;
      }
      double sum = i == j ? 1 : 0;
      for (std::size_t l = i + 1; l <= j; ++l) sum -= r[l][i] * inverse[l][j];
      inverse[i][j] = sum * reciprocals[i];
    }
  }
}

}  // namespace korval
