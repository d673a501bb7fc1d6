#pragma once

#include "dataset/data_set.h"
#include "dialogue/session.h"
#include "fit/fit_result.h"
#include "graph/graph_screen.h"

namespace korval {

// The graph of a finished fit of `count` points (x: the data's X values), after Y at the fit
// dialogue's graph offer: the point limit of 100, detection into the session's adapter, the CGA
// question, then per pass the horizontal-variable question (for a form with a transformed
// variable), the title question, the graph drawn on a screen of the adapter of
// session.adapterSetting and shown until a key, and the replot question (the same forms). A graph
// the plotting kit could not draw is refused with a message before the graphics screen is opened.
// With session.graphPngPath or session.graphSvgPath set, every graph is also written as a PNG or
// SVG file. Escape at any question returns to the fit dialogue.
void ShowFitGraph(Session& session, const DataSet::Values& x, const FitResult& result, int count);
// The same on `screen`.
void ShowFitGraph(Session& session, GraphScreen& screen, const DataSet::Values& x,
                  const FitResult& result, int count);

}  // namespace korval
