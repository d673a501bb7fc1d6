#include "graph/graph_png.h"

#include "graph/fit_graph.h"
#include "platform/graphics_device.h"
#include "platform/png_writer.h"
#include "plot/plot_kernel.h"
#include "ui/failures.h"

namespace korval {

std::string NumberedGraphPath(std::string_view pattern, int number) {
  std::string path;
  const std::string digits = std::to_string(number);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
      path += digits;
      ++i;
    } else {
      path += pattern[i];
    }
  }
  return path;
}

GraphFileOutcome WriteFitGraphPng(Console& console, const DataSet::Values& x,
                                  const FitResult& result, int count, char choice,
                                  std::string_view title, GraphicsAdapter adapter,
                                  const std::filesystem::path& path) {
  const FitGraphOutcome outcome = BuildFitGraph(x, result, count, choice);
  if (!outcome.graph) return {outcome.refusal, {}};
  FramebufferDevice device(adapter);
  RegisterGraphDrivers(device);
  PlotKernel kernel(console, device);
  try {
    DrawFitGraph(kernel, *outcome.graph, title, adapter.driver, adapter.mode, false);
    kernel.CloseGraphics();
  } catch (const ProgramStop&) {
    // The refusals above leave the kit nothing to stop on; should it stop, its report is on
    // the console.
    return {"THE GRAPH CANNOT BE DRAWN.", {}};
  }
  try {
    WritePng(device.Picture(), path);
  } catch (const PngWriteError& error) {
    return {{}, error.what()};
  }
  return {};
}

}  // namespace korval
