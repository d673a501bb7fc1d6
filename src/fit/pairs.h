#pragma once

#include <cstring>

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

}  // namespace korval
