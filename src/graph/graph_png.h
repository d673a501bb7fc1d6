#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "platform/graphics_adapter.h"
#include "platform/support_files.h"

namespace korval {

// The file of graph number `number` (from 1) for a KORVAL_GRAPH_PNG setting: each "%d" in it
// becomes the number; other text, "%" included, stays as it is.
std::string NumberedGraphPath(std::string_view pattern, int number);

// What became of a graph to be written as a file; refusal and writeFailure both empty when it
// was written.
struct GraphFileOutcome {
  std::string refusal;       // why the plotting kit could not draw this graph (the data's fault)
  std::string writeFailure;  // why the file could not be written
  // What the plotting kit had to tell (a support file missing), line by line.
  std::vector<std::string> kitReports;
};

// The graph of a fit of points 1..count as the graph dialogue draws it, without questions or
// display: horizontal variable `choice`, `title` in the header bar, background colour 1, on the
// screen of `adapter`, with the support files of `supportFiles`; written to `path` as a palette
// PNG.
GraphFileOutcome WriteFitGraphPng(const DataSet::Values& x, const FitResult& result, int count,
                                  char choice, std::string_view title, GraphicsAdapter adapter,
                                  const std::filesystem::path& path,
                                  const SupportFiles& supportFiles = SupportFiles::Standard());

}  // namespace korval
