#include "graph/graph_png.h"

#include "graph/fit_graph.h"
#include "graph/graph_screen.h"
#include "platform/png_writer.h"
#include "platform/svg_writer.h"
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

std::string WriteGraphFiles(const Framebuffer& picture, const GraphFilePaths& paths) {
  std::string failures;
  if (!paths.png.empty()) {
    try {
      WritePng(picture, paths.png);
    } catch (const PngWriteError& error) {
      failures += std::string(error.what()) + "\n";
    }
  }
  if (!paths.svg.empty()) {
    if (const auto failure = WriteSvg(picture, paths.svg)) failures += *failure + "\n";
  }
  if (!failures.empty()) failures.pop_back();
  return failures;
}

GraphFileOutcome WriteFitGraphFiles(const DataSet::Values& x, const FitResult& result, int count,
                                    char choice, std::string_view title, GraphicsAdapter adapter,
                                    const GraphFilePaths& paths, const SupportFiles& supportFiles) {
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
  return {{}, WriteGraphFiles(screen.device().Picture(), paths), reports.lines()};
}

}  // namespace korval
