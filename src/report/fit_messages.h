#pragma once

#include <string>
#include <vector>

#include "fit/fit_checks.h"
#include "fit/fit_result.h"
#include "fit/fit_run.h"

namespace korval {

// The lines of a message about a fit, each without its line end. The fit dialogue writes them
// on the console in its own layout with its key waits; korval-fit writes them on standard
// error.
using MessageLines = std::vector<std::string>;

// Why the data cannot be fitted to the form, e.g.
//   POINT 2 (X = 0.0000E+0000, Y = 3.0000E+0000) IS OUTSIDE THE DOMAIN
//   OF THIS FUNCTIONAL FORM: X MUST NOT BE 0.
MessageLines DataRefusalMessage(const DataRefusal& refusal);

// The refusal of a polynomial degree that needs more points than the data set has (the degree
// must be at most count - 1).
MessageLines DegreeTooLargeMessage();

// Why a fit has no result: "ERROR: Matrix is Singular." (found while scanning for a pivot),
// "ERROR: Matrix is singular." (found by the final check of the pivot counts), or the number
// too large. No lines for kFitted.
MessageLines FitStatusMessage(FitStatus status);

// The warning of an exponential fit whose iteration ended early: B set to 1.0 after a
// derivative of 0, or no convergence in 30 iterations. No lines for the other endings.
MessageLines IterationEndMessage(IterationEnd end);

}  // namespace korval
