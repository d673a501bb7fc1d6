#pragma once

#include <string_view>

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "fit/forms.h"
#include "ui/number_format.h"
#include "ui/text_channel.h"

namespace korval {

// The body of the results report: the heading with the equation text, the coefficients (with
// their standard deviations and 95% confidence half-widths when the form has statistics), the
// standard deviation of the points and the correlation coefficient (the same), and the sum of
// the squares of the residuals. The interactive report and korval-fit both write it with this.
void WriteReportBody(TextChannel& out, const FitResult& result, NumberNotation notation);

// The 81-character heading of the residual table for a form's dependent space: Y, Ln Y or 1/Y.
std::string_view ResidualTableHeading(DependentSpace space);

// One page of the residual table: the heading, then for the points first..end - 1 (counted
// from 0) the X value, the dependent value, the calculated value and their difference.
// first == end writes the heading only.
void WriteResidualTablePage(TextChannel& out, const FitResult& result, const DataSet::Values& x,
                            int first, int end, NumberNotation notation);

}  // namespace korval
