#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "platform/framebuffer.h"
#include "platform/graphics_adapter.h"
#include "platform/support_files.h"

namespace korval {

// The file of graph number `number` (from 1) for a KORVAL_GRAPH_PNG or KORVAL_GRAPH_SVG
// setting: each "%d" in it becomes the number; other text, "%" included, stays as it is.
std::string NumberedGraphPath(std::string_view pattern, int number);

// The files a graph is written to: a palette PNG and an SVG drawing; empty for none.
struct GraphFilePaths {
  std::string png;
  std::string svg;
};

// Writes `picture` to the files of `paths`; why a file could not be written ("cannot ..."),
// one line per file, empty when all were.
std::string WriteGraphFiles(const Framebuffer& picture, const GraphFilePaths& paths);

// What became of a graph to be written as files; refusal and writeFailure both empty when it
// was written.
struct GraphFileOutcome {
  std::string refusal;       // why the plotting kit could not draw this graph (the data's fault)
  std::string writeFailure;  // why a file could not be written
  // What the plotting kit had to tell (a support file missing), line by line.
  std::vector<std::string> kitReports;
};

// The graph of a fit of points 1..count as the graph dialogue draws it, without questions or
// display: horizontal variable `choice`, `title` in the header bar, background colour 1, on the
// screen of `adapter`, with the support files of `supportFiles`; written to the files of
// `paths`.
GraphFileOutcome WriteFitGraphFiles(const DataSet::Values& x, const FitResult& result, int count,
                                    char choice, std::string_view title, GraphicsAdapter adapter,
                                    const GraphFilePaths& paths,
                                    const SupportFiles& supportFiles = SupportFiles::Standard());

}  // namespace korval
