// Kit errors and the message file.
#include <fstream>
#include <string>

#include "plot/plot_kernel.h"
#include "ui/failures.h"
#include "ui/prompts.h"

namespace korval {
namespace {

constexpr std::size_t kMessageLength = 80;

}  // namespace

void PlotKernel::LoadMessageFile() {
  state_.procedureNames[0] = "InitGraphic";
  state_.errorTexts[0] = "Error.MSG missing";
  const std::filesystem::path path = supportFiles_.Find("Error.msg");
  std::ifstream file(path);
  if (!file) {
    for (std::size_t i = 1; i < state_.procedureNames.size(); ++i) {
      state_.procedureNames[i] = "** UNKNOWN **";
    }
    for (std::size_t i = 1; i < state_.errorTexts.size(); ++i) {
      state_.errorTexts[i] = "** UNKNOWN **";
    }
    RaiseKitError(Procedure::kInitGraphic, KitError::kMessageFileMissing);
    return;
  }
  // One entry per line, cut to 80 characters; lines missing at the end give empty entries.
  const auto readEntry = [&](std::string& entry) {
    std::string line;
    if (!std::getline(file, line)) {
      if (file.bad()) throw RunTimeFailure(kReadFailure, path.string());
      line.clear();
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    entry = line.substr(0, kMessageLength);
  };
  for (std::string& name : state_.procedureNames) readEntry(name);
  for (std::string& text : state_.errorTexts) readEntry(text);
}

void PlotKernel::RaiseKitError(Procedure procedure, KitError error) {
  PlotState& s = state_;
  const int p = static_cast<int>(procedure);
  const int code = static_cast<int>(error);
  s.lastKitError = static_cast<std::int16_t>(code);
  // Before the first InitGraphic the error is only recorded.
  if (!s.messagesOn && !s.kernelReady) return;
  const bool ending = s.kernelReady;
  // Once a graph is open the report goes to the text screen, and the program ends after it.
  if (ending) CloseGraphics();
  const int column = s.consoleColumn;
  const int row = s.consoleRow;
  const KitReport report{
      ending ? KitReport::Kind::kErrorEnding : KitReport::Kind::kErrorGoingOn,
      {"Vexlor Error #" + std::to_string(code) + " in procedure #" + std::to_string(p),
       "(" + s.errorTexts[static_cast<std::size_t>(code)] + " in " +
           s.procedureNames[static_cast<std::size_t>(p)] + ")"}};
  const bool goOn = reporter_.Tell(report);
  if (ending) StopProgram();
  if (!goOn) {
    CloseGraphics();
    StopProgram();
  }
  // The text cursor goes where the graphics console's cursor stood.
  GotoTextPosition(console_, column, row);
}

}  // namespace korval
