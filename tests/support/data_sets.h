#pragma once

#include <initializer_list>
#include <tuple>
#include <utility>

#include "dataset/data_set.h"

namespace korval {

// A set of the points (x, y), every one of the given weight.
DataSet PointsOf(std::initializer_list<std::pair<double, double>> points, double weight = 1);

// A weighted set of the points (x, y, weight).
DataSet WeightedPointsOf(std::initializer_list<std::tuple<double, double, double>> points);

}  // namespace korval
