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

// Why a fit has no result: "ERROR: Matrix is Singular." (two or more columns of the design
// dependent), "ERROR: Matrix is singular." (one), the number too large, or the invalid
// operation. No lines for kFitted.
MessageLines FitStatusMessage(FitStatus status);

// The warning of a linear fit whose data do not determine every printed digit (see
// DigitsInDoubt), with the estimated relative error of each coefficient in doubt, e.g.
//   THE DATA DO NOT ALLOW ALL THE DIGITS THE REPORT PRINTS. ROUNDING ERRORS MAY
//   CHANGE THESE COEFFICIENTS BY AS MUCH AS THE GIVEN FRACTION OF THEIR VALUE:
//        D  3.1416E-0005     E  2.7183E-0003
// No lines for a fit without doubt.
MessageLines DigitsInDoubtMessage(const FitResult& result);

// The warning of an exponential fit whose iteration ended early: B set to 1.0 after a
// derivative of 0, or no convergence in 30 iterations. No lines for the other endings.
MessageLines IterationEndMessage(IterationEnd end);

}  // namespace korval
