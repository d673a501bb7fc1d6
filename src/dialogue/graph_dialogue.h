#pragma once

#include "dataset/data_set.h"
#include "dialogue/session.h"
#include "fit/fit_result.h"
#include "plot/plot_kernel.h"

namespace korval {

// The graph of a finished fit of `count` points (x: the data's X values), after Y at the fit
// dialogue's graph offer: the point limit of 100, the drivers and detection into the session's
// adapter, the CGA question, then per pass the horizontal-variable question (for a form with a
// transformed variable), the title question, the graph drawn with `kernel` and shown until a
// key, and the replot question (the same forms). A graph the plotting kit could not draw is refused
// with a message before the graphics screen is opened. With session.graphPngPath set, every graph
// is also written as a PNG file. Escape at any question returns to the fit dialogue.
void ShowFitGraph(Session& session, PlotKernel& kernel, const DataSet::Values& x,
                  const FitResult& result, int count);

}  // namespace korval
