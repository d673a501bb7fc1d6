#include "fit/householder_qr.h"

#include <cmath>
#include <utility>

#include "fit/pairs.h"

namespace korval {
namespace {

// Sums over the elements first..end - 1 of the products of two columns, in four independent
// chains (two pairs), so that the additions need not wait for one another.
double Dot(const DesignColumn& a, const DesignColumn& b, std::size_t first, std::size_t end) {
  Pair low = {0, 0};
  Pair high = {0, 0};
  std::size_t i = first;
  for (; i + 3 < end; i += 4) {
    low += LoadPair(&a[i]) * LoadPair(&b[i]);
    high += LoadPair(&a[i + 2]) * LoadPair(&b[i + 2]);
  }
  double sum = 0;
  for (; i < end; ++i) sum += a[i] * b[i];
  const Pair both = low + high;
  return both[0] + both[1] + sum;
}

// Reflection k of a factorization of n columns (and the right-hand side in column n) over m
// rows. `norm2` is the squared norm of column k from row k down; on return it is that of
// column k + 1 from row k + 1 down. The column counts are constants, so that each pass handles
// all the columns for a pair of rows with their sums in registers.
template <std::size_t n, std::size_t k>
void Reflect(DesignMatrix& a, std::size_t m, double& norm2) {
  constexpr std::size_t kRest = n - k;  // columns k + 1 .. n
  const DesignColumn& v = a[k];
  // With nothing from the diagonal down, R(k, k) = 0 and the reflection is the identity.
  if (norm2 != 0) {
    // alpha has the sign opposite to x0, so x0 - alpha adds magnitudes.
    const double x0 = v[k];
    const double alpha = x0 >= 0 ? -std::sqrt(norm2) : std::sqrt(norm2);
    const double head = x0 - alpha;
    const double factor = 1 / (norm2 - alpha * x0);  // 2 / (v^T v)
    // v^T column for every column to the right.
    Pair sums[kRest];
#pragma GCC unroll 8
    for (std::size_t j = 0; j < kRest; ++j) sums[j] = Pair{head * a[k + 1 + j][k], 0};
    std::size_t i = k + 1;
    for (; i + 1 < m; i += 2) {
      const Pair vi = LoadPair(&v[i]);
#pragma GCC unroll 8
      for (std::size_t j = 0; j < kRest; ++j) sums[j] += vi * LoadPair(&a[k + 1 + j][i]);
    }
    const bool oddRow = i < m;
    Pair scaled[kRest];
#pragma GCC unroll 8
    for (std::size_t j = 0; j < kRest; ++j) {
      DesignColumn& column = a[k + 1 + j];
      double sum = sums[j][0] + sums[j][1];
      if (oddRow) sum += v[i] * column[i];
      const double s = factor * sum;
      scaled[j] = BothOf(s);
      column[k] -= s * head;
      if (oddRow) column[i] -= s * v[i];
    }
    // column -= (factor v^T column) v, two rows at a time.
    for (i = k + 1; i + 1 < m; i += 2) {
      const Pair vi = LoadPair(&v[i]);
#pragma GCC unroll 8
      for (std::size_t j = 0; j < kRest; ++j) {
        double* at = &a[k + 1 + j][i];
        StorePair(at, LoadPair(at) - scaled[j] * vi);
      }
    }
    a[k][k] = alpha;
  }
  if constexpr (k + 1 < n) norm2 = Dot(a[k + 1], a[k + 1], k + 1, m);
}

template <std::size_t n>
void Factorize(DesignMatrix& a, std::size_t m) {
  double norm2 = Dot(a[0], a[0], 0, m);
  [&]<std::size_t... k>(std::index_sequence<k...>) {
    (Reflect<n, k>(a, m, norm2), ...);
  }
  (std::make_index_sequence<n>{});
}

}  // namespace

void FactorizeDesign(DesignMatrix& a, int m, int n) {
  auto rows = static_cast<std::size_t>(m);
  for (; rows < static_cast<std::size_t>(n); ++rows) {
    for (std::size_t j = 0; j <= static_cast<std::size_t>(n); ++j) a[j][rows] = 0;
  }
  switch (n) {
    case 2:
      return Factorize<2>(a, rows);
    case 3:
      return Factorize<3>(a, rows);
    case 4:
      return Factorize<4>(a, rows);
    case 5:
      return Factorize<5>(a, rows);
    case 6:
      return Factorize<6>(a, rows);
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

void InvertUpperTriangular(const DesignMatrix& r, int n, LongMatrix& inverse) {
  const auto size = static_cast<std::size_t>(n);
  std::array<long double, kMaxParameters> reciprocals{};
  for (std::size_t i = 0; i < size; ++i) reciprocals[i] = 1 / static_cast<long double>(r[i][i]);
  for (std::size_t j = 0; j < size; ++j) {
    // Column j of the inverse: R x = e_j, from the bottom up.
    for (std::size_t i = size; i-- > 0;) {
      if (i > j) {
        inverse[i][j] = 0;
        continue;
      }
      long double sum = i == j ? 1 : 0;
      for (std::size_t l = i + 1; l <= j; ++l) sum -= r[l][i] * inverse[l][j];
      inverse[i][j] = sum * reciprocals[i];
    }
  }
}

}  // namespace korval
