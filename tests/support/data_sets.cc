/*
 * Builds DataSets for tests from listed points, counting them in data.count; PointsOf gives every
 * point one weight, while WeightedPointsOf takes each point's own weight and marks the set
 * weighted.
 */
#include "support/data_sets.h"

namespace korval {

DataSet PointsOf(std::initializer_list<std::pair<double, double>> points, double weight) {
  DataSet data;
  for (const auto& [x, y] : points) {
    const auto i = static_cast<std::size_t>(data.count++);
    data.x[i] = x;
    data.y[i] = y;
    data.weight[i] = weight;
  }
  return data;
}

DataSet WeightedPointsOf(std::initializer_list<std::tuple<double, double, double>> points) {
  DataSet data;
  data.weighted = true;
  for (const auto& [x, y, w] : points) {
    const auto i = static_cast<std::size_t>(data.count++);
    data.x[i] = x;
    data.y[i] = y;
    data.weight[i] = w;
  }
  return data;
}

}  // namespace korval
