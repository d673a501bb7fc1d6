/*
 * Runs the interactive korval program from its arguments to its exit status. RunKorval first
 * answers --help or --version on standard output. Before any console is opened, it refuses an
 * unknown KORVAL_ADAPTER or KORVAL_PRESENTER with status 2. It then builds the console, the
 * printer and the Session from the environment and runs the session. Each kind of exception that
 * leaves the session is turned into a status, and a failure of the console's output is reported
 * last, turning a status of 0 into 1.
 */
#include "app/program.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/ending_signals.h"
#include "platform/environment.h"
#include "platform/graphics_adapter.h"
#include "platform/presenter_choice.h"
#include "platform/process_console.h"
#include "ui/failures.h"

namespace korval {
namespace {

constexpr int kOutputFailed = 1;
constexpr int kUsageError = 2;

// The given status holds only when the text was flushed; otherwise 1, so help that nobody received
// also ends with 1.
int Print(std::FILE* stream, const std::string& text, int status) {
  std::fputs(text.c_str(), stream);
  return std::fflush(stream) == 0 ? status : 1;
}

}  // namespace

int RunKorval(int argc, char** argv) {
  GuardStandardDescriptors();
  IgnoreFileSizeSignal();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  switch (KorvalActionFor(arguments)) {
    case KorvalAction::kHelp:
      return Print(stdout, KorvalUsageText(), 0);
    case KorvalAction::kVersion:
      return Print(stdout, KorvalVersionText(), 0);
    case KorvalAction::kRun:
      break;
  }
  // Both settings are checked before the console opens, so their messages go to plain standard
  // error.
  const std::string adapterSetting = EnvironmentSetting("KORVAL_ADAPTER");
  const std::optional<GraphicsAdapter> adapter = AdapterForSetting(adapterSetting);
  if (!adapter) return Print(stderr, UnknownAdapterMessage(adapterSetting), kUsageError);
  const std::string presenterSetting = EnvironmentSetting("KORVAL_PRESENTER");
  if (!PresenterForSetting(presenterSetting).known) {
    return Print(stderr, UnknownPresenterMessage(presenterSetting), kUsageError);
  }

  std::unique_ptr<Console> console = OpenProcessConsole();
  Printer printer(Printer::DestinationFor(EnvironmentSetting("KORVAL_PRINTER")));
  Session session(*console, printer);
  session.adapterSetting = adapterSetting;
  session.detectedAdapter = *adapter;
  // NO_COLOR: any value but an empty one (no-color.org).
  session.keepConsoleColors = (!arguments.empty() && KeepsConsoleColors(arguments.front())) ||
                              !EnvironmentSetting("NO_COLOR").empty();
  session.graphPngPath = EnvironmentSetting("KORVAL_GRAPH_PNG");
  session.graphSvgPath = EnvironmentSetting("KORVAL_GRAPH_SVG");

  int status = 0;
  bool keepScreen = false;
  try {
    // InputEnded ends with status 0 and does not keep the screen. ProgramStop keeps its own
    // status. Run-time failures are reported on the console with their number, and any other
    // std::exception is reported as failure 217. Every case except InputEnded keeps the screen.
    RunSession(session);
  } catch (const InputEnded&) {
    status = 0;
  } catch (const ProgramStop& stop) {
    status = stop.status();
    keepScreen = true;
  } catch (const RunTimeFailure& failure) {
    ReportTermination(*console, failure);
    status = failure.number();
    keepScreen = true;
  } catch (const std::exception& unexpected) {
    const RunTimeFailure failure(217, unexpected.what());
    ReportTermination(*console, failure);
    status = failure.number();
    keepScreen = true;
  }
  console->EndSession(keepScreen);
  // As for korval-fit: output nobody received is a failure, whatever the session did.
  if (const std::string failure = console->OutputFailure(); !failure.empty()) {
    std::fprintf(stderr, "korval: standard output: %s\n", failure.c_str());
    // Only a status of 0 becomes 1; a nonzero status from the session is kept, and the failure is
    // still reported.
    if (status == 0) status = kOutputFailed;
  }
  return status;
}

}  // namespace korval
