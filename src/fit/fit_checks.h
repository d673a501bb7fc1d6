#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dataset/data_set.h"
#include "fit/fit_result.h"

namespace korval {

// Why a fit is not carried out or not reported: its message lines, each to be written with a
// line end (the dialogue writes them on the console, korval-fit on stderr).
struct FitRefusal {
  std::vector<std::string> lines;
};

// Refuses a fit that has no defined result, before it starts: fewer points than the form has
// coefficients (for form B only when `parameterCount`, its degree + 1, is given: the fit
// dialogue's degree question checks this itself); for form C X values that are all equal (or
// too close together, for their size, to give a starting slope); a point outside the domain
// of the form (Y > 0 for C, D, E, F; Y not 0 for G; X not 0 for E, F, H, I; X > 0 for F, J),
// naming the first such point. nullopt when the fit may go ahead.
std::optional<FitRefusal> CheckFitData(const DataSet& data, char form, int parameterCount = 0);

// Refuses a finished fit whose working values overflowed (result.overflow) or that holds a
// non-finite number among the coefficients, the statistics or the values of points 1..count. An
// undefined correlation (NaN, see HasCorrelation) is not an overflow. Not for a singular fit.
std::optional<FitRefusal> CheckFitResult(const FitResult& result, int count);

}  // namespace korval
