#pragma once

#include <array>

namespace korval {

inline constexpr int kMaxPoints = 200;

// The current points, in elements 0..count - 1 of each array (the dialogues, listings and
// messages number them from 1). Invariants: 0 <= count <= kMaxPoints; unless weighted, every
// point has weight 1. Elements from count on keep whatever they held.
struct DataSet {
  using Values = std::array<double, kMaxPoints>;

  Values x{};
  Values y{};
  Values weight{};
  int count = 0;
  bool weighted = false;  // weighting factors were entered with the data (W in the file)

  bool operator==(const DataSet&) const = default;
};

}  // namespace korval
