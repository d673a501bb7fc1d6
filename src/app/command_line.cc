/*
 * Handles the interactive korval program's own command line and writes its fixed texts.
 * KorvalActionFor decides whether only --help or --version is answered. The other functions build
 * the help text, the version line and the messages for unusable KORVAL_ADAPTER and
 * KORVAL_PRESENTER settings, with the valid names taken from AdapterNameList and
 * PresenterNameList.
 */
#include "app/command_line.h"

#include "platform/graphics_adapter.h"
#include "platform/presenter_choice.h"

namespace korval {

KorvalAction KorvalActionFor(std::span<const std::string_view> arguments) {
  // Arguments are checked in order and compared exactly, so "--version --help" gives kVersion,
  // while "--help=x" and "-h" are ignored and leave the session to run.
  for (const std::string_view argument : arguments) {
    if (argument == "--help") return KorvalAction::kHelp;
    if (argument == "--version") return KorvalAction::kVersion;
  }
  return KorvalAction::kRun;
}

std::string KorvalUsageText() {
  // The adapter and presenter name lists are filled in when the text is built, so they follow
  // those lists.
  return "Usage: korval [BW]\n"
         "Fits measured data by least squares, interactively, on an 80 x 25 text screen:\n"
         "data typed or read from a file, ten functional forms, reports on the screen or\n"
         "the printer, and a graph of the fit.\n"
         "\n"
         "  BW, bw            keep the terminal's own colours\n"
         "  --help            show this text\n"
         "  --version         show the version\n"
         "\n"
         "Environment:\n"
         "  KORVAL_PRINTER    where listings and reports are printed: |COMMAND or a file\n"
         "  KORVAL_ADAPTER    the adapter whose screen the graph uses (default vga):\n"
         "                    " +
         AdapterNameList(true) +
         "\n"
         "  KORVAL_GRAPH_PNG  also write every graph to this PNG file (%d numbers them)\n"
         "  KORVAL_GRAPH_SVG  also write every graph to this SVG file (%d numbers them)\n"
         "  KORVAL_PRESENTER  how graphs are shown (unset: the best the terminal takes):\n"
         "                    " +
         PresenterNameList() +
         "\n"
         "  NO_COLOR          keep the terminal's own colours, as BW does\n"
         "  TERM              dumb or not set: plain text instead of the screen\n"
         "\n"
         "See man korval for more, and korval-fit for fits from scripts.\n";
}

std::string KorvalVersionText() {
  // KORVAL_VERSION is a macro not defined in this file; it must be something a std::string can be
  // appended with, such as a string literal.
  return std::string("korval ") + KORVAL_VERSION + "\n";
}

std::string UnknownAdapterMessage(std::string_view setting) {
  // The message ends in a newline because it is written to standard error as it stands.
  return "korval: unknown KORVAL_ADAPTER '" + std::string(setting) + "' (" + AdapterNameList(true) +
         ")\n";
}

std::string UnknownPresenterMessage(std::string_view setting) {
  return "korval: unknown KORVAL_PRESENTER '" + std::string(setting) + "' (" + PresenterNameList() +
         ")\n";
}

}  // namespace korval
