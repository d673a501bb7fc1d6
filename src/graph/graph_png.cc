#include "graph/graph_png.h"

#include "graph/fit_graph.h"
#include "graph/graph_screen.h"
#include "platform/png_writer.h"
#include "platform/unattended_console.h"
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

GraphFileOutcome WriteFitGraphPng(const DataSet::Values& x, const FitResult& result, int count,
                                  char choice, std::string_view title, GraphicsAdapter adapter,
                                  const std::filesystem::path& path,
                                  const SupportFiles& supportFiles) {
  const FitGraphOutcome outcome = BuildFitGraph(x, result, count, choice);
  if (!outcome.graph) return {outcome.refusal, {}, {}};
  // Nobody reads a screen here: what the kit writes on the console is dropped, and its reports
  // are kept for the caller.
  UnattendedConsole console;
  KitReportLog reports;
  GraphScreen screen(console, adapter, reports, supportFiles);
  try {
    DrawFitGraph(screen.kernel(), *outcome.graph, title, adapter, false);
    screen.kernel().CloseGraphics();
  } catch (const ProgramStop&) {
    // The refusals above leave the kit nothing to stop on; should it stop, its reports say why.
    return {"THE GRAPH CANNOT BE DRAWN.", {}, reports.lines()};
  }
  try {
    WritePng(screen.device().Picture(), path);
  } catch (const PngWriteError& error) {
    return {{}, error.what(), reports.lines()};
  }
  return {{}, {}, reports.lines()};
}

}  // namespace korval
