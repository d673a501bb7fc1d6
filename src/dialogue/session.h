#pragma once

#include <string>

#include "dataset/data_set.h"
#include "platform/graphics_adapter.h"
#include "platform/printer.h"
#include "ui/console.h"

namespace korval {

// Everything one run of the interactive program owns, handed by reference to each menu action.
struct Session {
  Session(Console& console_, Printer& printer_) : console(console_), printer(printer_) {}

  Console& console;
  Printer& printer;
  DataSet data;
  // The adapter found at start-up (DetectedGraphicsDriver / DetectedGraphicsMode); the graph
  // dialogue detects again and may override it.
  GraphicsAdapter detectedAdapter;
  // The KORVAL_ADAPTER setting that detection reads.
  std::string adapterSetting;
  // The first command-line argument was exactly "BW" or "bw": keep the console's colours.
  bool keepConsoleColors = false;
  // The KORVAL_GRAPH_PNG and KORVAL_GRAPH_SVG settings: every graph is also written to this PNG
  // and this SVG file ("%d" in them becomes the graph's number); empty for none. graphsWritten
  // counts the graphs written.
  std::string graphPngPath;
  std::string graphSvgPath;
  int graphsWritten = 0;
};

}  // namespace korval
