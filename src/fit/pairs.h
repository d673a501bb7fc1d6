#pragma once

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korval {

// Two doubles in one vector register (SSE2, NEON), for the passes over the points, which then
// work on two points at a time. GCC and Clang lower its operations to scalars where there is
// no such register.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

inline Pair LoadPair(const double* at) {
  Pair pair;
  std::memcpy(&pair, at, sizeof pair);
  return pair;
}

inline void StorePair(double* at, Pair pair) {
  std::memcpy(at, &pair, sizeof pair);
}

inline Pair BothOf(double value) {
  return Pair{value, value};
}

// The square roots of both (of numbers >= 0): one instruction where there is one for two.
inline Pair SquareRoots(Pair pair) {
#if defined(__SSE2__)
  return _mm_sqrt_pd(pair);
#else
  return Pair{std::sqrt(pair[0]), std::sqrt(pair[1])};
#endif
}

}  // namespace korval
