#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>

#include "dataset/data_set.h"
#include "fit/forms.h"

namespace korval {

// Why the data cannot be fitted to a form: fewer points than the form has coefficients,
struct TooFewPoints {
  int needed;  // the form's number of coefficients
  int count;   // the points of the set
};
// a point where a transform of the form has no value,
struct PointOutsideDomain {
  std::size_t index;  // the first such point's, in the data set
  double x;
  double y;
  std::string_view condition;  // the condition it breaks, e.g. "X MUST NOT BE 0."
};
// a point with a negative weight,
struct NegativeWeight {
  std::size_t index;  // the first such point's, in the data set
  double x;
  double y;
  double weight;
};
// for an exponential fit, points that all have the same X,
struct AllXEqual {
  double x;
};
// or X values too close together, for their size, to start its iteration.
struct XTooClose {};
using DataRefusal =
    std::variant<TooFewPoints, PointOutsideDomain, NegativeWeight, AllXEqual, XTooClose>;

// Refuses a fit that has no defined result, before it starts: fewer points than the form has
// coefficients (for a form whose degree decides only when `parameterCount`, degree + 1, is
// given: the fit dialogue's degree question checks this itself); a point outside the domain of
// the form or with a negative weight, the first such point (a weight of 0 leaves a point out
// of the fit, not out of its table and statistics); for the exponential fit X values that are
// all equal (or too close together, for their size, to give a starting slope). nullopt when
// the fit may go ahead.
std::optional<DataRefusal> CheckFitData(const DataSet& data, const Form& form,
                                        int parameterCount = 0);

}  // namespace korval
