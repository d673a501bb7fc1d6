#pragma once

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "platform/printer.h"
#include "ui/console.h"

namespace korval {

// The results report of a finished fit of `count` points: the device and notation questions
// on the console, the body on the screen or as a print job on `printer`, the residual table
// offered in pages (22 rows on the screen, 58 on the printer) and the offer to do it all
// again. Escape at any question ends the report. A print job is delivered when its cycle ends;
// a printer that refuses it is reported and ends the report.
void ShowFitReport(Console& console, Printer& printer, const DataSet::Values& x, int count,
                   const FitResult& result);

}  // namespace korval
