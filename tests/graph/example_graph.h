#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "dataset/data_file.h"
#include "fit/fit_run.h"
#include "fit/forms.h"
#include "graph/fit_graph.h"
#include "graph/graph_screen.h"
#include "support/forms.h"
#include "support/screen_console.h"
#include "support/temp_folder.h"

namespace korval {

// The graph of a fit of an example data file (data/examples) as the graph dialogue draws it.
struct ExampleGraph {
  std::string file;  // e.g. "cooling.dat"
  char form;
  int degree = 0;  // form B only
  char choice = kPlainVariable;
  std::string adapter = "vga";
  std::optional<std::string> title;  // the standard title without one
};

// The graph drawn on a screen of its adapter with the program's support files; the screen
// (its device holds the picture and its record) stays open.
class ExampleGraphScreen {
 public:
  explicit ExampleGraphScreen(const ExampleGraph& example)
      : adapter_(DetectAdapter(example.adapter)),
        screen_(console_, adapter_, SupportFiles({KORVAL_SOURCE_DIR "/data"})) {
    const DataFileReading reading = ReadDataFile(
        TempFolder::Read(std::string(KORVAL_SOURCE_DIR) + "/data/examples/" + example.file));
    EXPECT_EQ(reading.outcome, DataFileOutcome::kComplete) << example.file;
    const DataSet& data = reading.data;
    FitResult result;
    FitWorkspace workspace;
    const Form& form = FormOf(example.form);
    const int parameterCount = ParameterCountOf(form, example.degree + 1);
    EXPECT_EQ(RunFit(data, form, parameterCount, result, workspace), FitStatus::kFitted);
    const FitGraphOutcome graph = BuildFitGraph(data.x, result, data.count, example.choice);
    EXPECT_TRUE(graph.graph.has_value()) << graph.refusal;
    if (!graph.graph) return;
    graph_ = *graph.graph;
    DrawFitGraph(
        screen_.kernel(), *graph_,
        example.title.value_or(std::string(GraphEquationText(form, result.parameterCount))),
        adapter_, false);
  }

  const Framebuffer& picture() const { return screen_.device().Picture(); }
  // The point sets drawn; nullopt when the graph could not be drawn.
  const std::optional<FitGraph>& graph() const { return graph_; }

 private:
  ScreenConsole console_;
  GraphicsAdapter adapter_;
  GraphScreen screen_;
  std::optional<FitGraph> graph_;
};

}  // namespace korval
