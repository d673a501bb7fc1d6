// Kit error reports and the message file.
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
    ReportKitError(kProcInitGraphic, kErrMessageFileMissing);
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

void PlotKernel::ReportKitError(int procedure, int code) {
  if (procedure < 0 || procedure >= kProcedureCount) {
    CloseGraphics();
    console_.WriteLine("FATAL Error 1: illegal procedure number " + std::to_string(procedure));
    StopProgram();
  }
  if (code < 0 || code >= kErrorCodeCount) {
    CloseGraphics();
    console_.WriteLine("FATAL Error 2: illegal Error code " + std::to_string(code));
    StopProgram();
  }
  PlotState& s = state_;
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
      {"Vexlor Error #" + std::to_string(code) + " in procedure #" + std::to_string(procedure),
       "(" + s.errorTexts[static_cast<std::size_t>(code)] + " in " +
           s.procedureNames[static_cast<std::size_t>(procedure)] + ")"}};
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
