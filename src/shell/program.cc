/*
 * Runs the program. RunKorval opens the console, sets up the printer and the session from
 * environment variables and the first argument, and runs the session. It then turns each way the
 * session can end into an exit status. An end of input gives 0; a program stop or run-time failure
 * gives its own number and keeps the final screen. Any other std::exception is reported as failure
 * 217.
 */
#include "shell/program.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "platform/process_console.h"
#include "shell/failures.h"
#include "shell/startup.h"

namespace korval {
namespace {

// An unset variable gives an empty string.
std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

int RunKorval(int argc, char** argv) {
  std::unique_ptr<Console> console = OpenProcessConsole();
  // KORVAL_PRINTER is passed as getenv returns it, which is null when the variable is unset.
  Printer printer(Printer::DestinationFor(std::getenv("KORVAL_PRINTER")));
  Session session(*console, printer);
  session.adapterSetting = Setting("KORVAL_ADAPTER");
  session.detectedAdapter = DetectAdapter(session.adapterSetting);
  // Only the first argument is checked.
  session.keepConsoleColors = argc > 1 && KeepsConsoleColors(argv[1]);
  session.graphPngPath = Setting("KORVAL_GRAPH_PNG");

  int status = 0;
  bool keepScreen = false;
  // Handler order matters: all three korval exceptions derive from std::runtime_error, so the
  // std::exception handler must come last, or they would all be reported as failure 217.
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
  // Every ending caught above passes through EndSession, after any termination report, so a kept
  // screen still shows that report.
  console->EndSession(keepScreen);
  return status;
}

}  // namespace korval
