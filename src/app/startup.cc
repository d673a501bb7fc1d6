/*
 * Starts an interactive session and reports the failure that ends one. RunSession sets the colours
 * and clears the screen unless the session keeps the console's own colours, then writes the
 * banner, waits for a key, takes one data set and runs the main menu. KeepsConsoleColors decides
 * that flag from the first argument, and ReportTermination turns a failure's number into a
 * message.
 */
#include "app/startup.h"

#include <string>

#include "dialogue/data_actions.h"
#include "dialogue/main_menu.h"
#include "ui/prompts.h"

namespace korval {
namespace {

constexpr int kYellow = 14;
constexpr int kBlue = 1;

// The preprocessor picks the text for the compiler building the program; for GCC it is the major,
// minor and patch numbers joined by dots.
std::string CompilerName() {
#if defined(__clang__)
  return "Clang " __clang_version__;
#elif defined(__GNUC__)
  return "GNU C++ " + std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__) + "." +
         std::to_string(__GNUC_PATCHLEVEL__);
#else
  return "a C++20 compiler";
#endif
}

void LineEnds(Console& console, int count) {
  for (int i = 0; i < count; ++i) console.Write(kLineEnd);
}

}  // namespace

bool KeepsConsoleColors(std::string_view firstArgument) {
  // Only these two spellings match, so "Bw" or "BW " leave RunSession to set its own colours.
  return firstArgument == "BW" || firstArgument == "bw";
}

void WriteBanner(Console& console) {
  // Both 29-blank prefixes indent the title and credit lines to the same column.
  const std::string title(29, ' ');
  const std::string credit(29, ' ');
  LineEnds(console, 6);
  console.WriteLine(title + "PROGRAM KORVAL v. 1.5");
  LineEnds(console, 3);
  console.WriteLine("     KORVAL is free software, written and kept up by");
  console.WriteLine();
  console.WriteLine(credit + "The KORVAL project");
  console.WriteLine(credit + "Least squares at the terminal");
  console.WriteLine(credit + "Made for Linux consoles");
  console.WriteLine(credit + "See man korval for help");
  LineEnds(console, 3);
  console.WriteLine("     Compiled with " + CompilerName() + ";");
  console.WriteLine("     graphs drawn by the KORVAL plotting kernel.");
  LineEnds(console, 6);
}

void RunSession(Session& session) {
  Console& console = session.console;
  // With kept colours the screen is not cleared either, so the banner follows whatever the console
  // already shows.
  if (!session.keepConsoleColors) {
    console.SetColors(kYellow, kBlue);
    console.ClearScreen();
  }
  WriteBanner(console);
  // The banner stays on screen until a key is pressed; one data entry then comes before the menu
  // is run.
  PressAnyKey(console, 'Y');
  EnterDataSet(session);
  RunMainMenu(session);
}

void ReportTermination(Console& console, const RunTimeFailure& failure) {
  // The three known numbers each get a blank line before their message; any other number gets the
  // one-line report with the failure's place and no blank line.
  switch (failure.number()) {
    case 106:
      console.Write(kLineEnd);
      console.WriteLine("Program terminated because of invalid characters found while reading");
      console.WriteLine("numeric values from your file data.  Check your data file.");
      break;
    case 160:
      console.Write(kLineEnd);
      console.WriteLine("Program terminated because of Write Device Error, probably printer not");
      console.WriteLine("turned on.");
      break;
    case 205:
      console.Write(kLineEnd);
      console.WriteLine(
          "Program terminated due to floating point overflow.  Either a floating point");
      console.WriteLine("operation has produced a number too large (> 1.7E+308) for Pelorin to");
      console.WriteLine(
          "handle or a number outside the allowable range (5.0E-324 to 1.7E+308) has been");
      console.WriteLine("entered through a data file or the keyboard.");
      break;
    default:
      console.WriteLine("Runtime error " + std::to_string(failure.number()) + " at " +
                        failure.place() + ".");
      break;
  }
}

}  // namespace korval
