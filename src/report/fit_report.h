#pragma once

#include <string_view>

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "platform/printer.h"
#include "ui/console.h"
#include "ui/prompts.h"
#include "ui/text_channel.h"

namespace korval {

// The body of the results report: the heading with the equation text, the coefficients (with
// their standard deviations and 95% confidence half-widths, except for form C), the standard
// deviation of the points and the correlation coefficient (not for form C), and the sum of the
// squares of the residuals. The interactive report and korval-fit both write it with this.
void WriteReportBody(TextChannel& out, const FitResult& result, NumberNotation notation);

// The 81-character heading of the residual table for the form: Y, Ln Y or 1/Y.
std::string_view ResidualTableHeading(char form);

// One page of the residual table: the heading, then for points first..last the X value, the
// dependent value, the calculated value and their difference. first > last writes the heading
// only.
void WriteResidualTablePage(TextChannel& out, const FitResult& result, const DataSet::Values& x,
                            int first, int last, NumberNotation notation);

// The results report of a finished fit of points 1..count: the device and notation questions
// on the console, the body on the screen or as a print job on `printer`, the residual table
// offered in pages (22 rows on the screen, 58 on the printer) and the offer to do it all
// again. Escape at any question ends the report. A print job is delivered when its cycle ends;
// a printer that refuses it is reported and ends the report.
void ShowFitReport(Console& console, Printer& printer, const DataSet::Values& x, int count,
                   const FitResult& result);

}  // namespace korval
