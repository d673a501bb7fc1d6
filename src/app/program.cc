#include "app/program.h"

#include <exception>
#include <string>

#include "app/startup.h"
#include "platform/environment.h"
#include "platform/process_console.h"
#include "ui/failures.h"

namespace korval {
int RunKorval(int argc, char** argv) {
  std::unique_ptr<Console> console = OpenProcessConsole();
  Printer printer(Printer::DestinationFor(EnvironmentSetting("KORVAL_PRINTER")));
  Session session(*console, printer);
  session.adapterSetting = EnvironmentSetting("KORVAL_ADAPTER");
  session.detectedAdapter = DetectAdapter(session.adapterSetting);
  session.keepConsoleColors = argc > 1 && KeepsConsoleColors(argv[1]);
  session.graphPngPath = EnvironmentSetting("KORVAL_GRAPH_PNG");

  int status = 0;
  bool keepScreen = false;
  try {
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
  return status;
}

}  // namespace korval
