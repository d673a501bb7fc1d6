#pragma once

#include <array>
#include <cstdint>

namespace korval {

inline constexpr int kMaxPoints = 200;

// The current points. Points are numbered from 1 as in every dialogue, listing and file, so
// element 0 of each array is unused. Invariants: 0 <= count <= kMaxPoints; when weighted is
// not 'W' every point 1..count has weight 1. Positions above count keep whatever they held.
struct DataSet {
  using Values = std::array<double, kMaxPoints + 1>;

  Values x{};
  Values y{};
  Values weight{};
  std::int16_t count = 0;
  char weighted = 'N';  // 'W': weighting factors were entered with the data

  bool operator==(const DataSet&) const = default;
};

}  // namespace korval
