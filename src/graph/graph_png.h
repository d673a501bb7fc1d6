#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "platform/graphics_adapter.h"
#include "ui/console.h"

namespace korval {

// The file of graph number `number` (from 1) for a KORVAL_GRAPH_PNG setting: each "%d" in it
// becomes the number; other text, "%" included, stays as it is.
std::string NumberedGraphPath(std::string_view pattern, int number);

// What became of a graph to be written as a file; both empty when it was written.
struct GraphFileOutcome {
  std::string refusal;       // why the plotting kit could not draw this graph (the data's fault)
  std::string writeFailure;  // why the file could not be written
};

// The graph of a fit of points 1..count as the graph dialogue draws it, without questions or
// display: horizontal variable `choice`, `title` in the header bar, background colour 1, on the
// screen of `adapter`; written to `path` as a palette PNG. The plotting kit's own messages
// (a missing support file) go to `console`, whose key waits must answer at once.
GraphFileOutcome WriteFitGraphPng(Console& console, const DataSet::Values& x,
                                  const FitResult& result, int count, char choice,
                                  std::string_view title, GraphicsAdapter adapter,
                                  const std::filesystem::path& path);

}  // namespace korval
