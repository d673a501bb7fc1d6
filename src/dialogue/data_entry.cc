// Main menu choice 1: a new data set, typed at the keyboard or read from a data file.

#include <string>

#include "dataset/data_file.h"
#include "dialogue/data_actions.h"
#include "dialogue/file_name.h"
#include "platform/data_files.h"
#include "ui/number_format.h"
#include "ui/prompts.h"

namespace korval {
namespace {

std::string MaxPointsText() {
  return FormatInteger(kMaxPoints);
}

// `firstChoice` is the line for option 1. Callers follow this with AskOneOrTwo, where any answer
// but 1 leaves.
void WriteLeaveChoice(Console& console, std::string_view firstChoice) {
  console.WriteLine("Do you want to");
  console.WriteLine(firstChoice);
  console.WriteLine("    2: Leave the data entry module and go to the main menu?");
}

void ReportBadFirstLine(Console& console) {
  console.ClearScreen();
  console.WriteLine("THE FIRST LINE OF THE FILE MUST CONSIST OF EITHER A W, IF WEIGHTING FACTORS");
  console.WriteLine(
      "ARE INCLUDED, OR AN N, IF THEY ARE NOT.  THIS REQUIREMENT WAS NOT MET IN THIS");
  console.WriteLine(
      "FILE, AND HENCE DATA ENTRY IS BEING TERMINATED.  Please alter the file so as to");
  console.WriteLine("make the first line a W or an N as appropriate.");
  console.WriteLine();
  PressAnyKey(console, 'Y');
}

// Serves both kMalformedNumber and kMalformedLine and gives the line number that the reading
// recorded.
void ReportMalformedNumber(Console& console, const DataFileReading& reading) {
  console.Write(kLineEnd);
  console.WriteLine("Data entry stopped because of invalid characters found while reading");
  console.WriteLine("numeric values from your file data.  Check your data file.");
  console.WriteLine("Line " + FormatInteger(reading.line) + ": " + DataProblemText(reading) + ".");
  console.WriteLine();
  PressAnyKey(console, 'Y');
}

void ReportMaxPointsReached(Console& console) {
  console.Write(kLineEnd);
  console.WriteLine("The Maximum number of data points the program can handle is " +
                    MaxPointsText() + ".");
  console.WriteLine("Your data file has more than this number of points.  Data entry has ceased");
  console.WriteLine("After the entry of the first " + MaxPointsText() + " points.");
  console.WriteLine();
  PressAnyKey(console, 'Y');
}

// The file's points as they were read; the set changes only when they were.
void LoadPoints(Console& console, DataSet& set, const DataFileReading& reading) {
  // Both refusals leave the set as it was. When there were too many points, the points the reading
  // holds replace the set before the report, so what was read is kept.
  switch (reading.outcome) {
    case DataFileOutcome::kBadFirstLine:
      ReportBadFirstLine(console);
      return;
    case DataFileOutcome::kMalformedNumber:
    case DataFileOutcome::kMalformedLine:
      ReportMalformedNumber(console, reading);
      return;
    case DataFileOutcome::kMoreThanMaxPoints:
      set = reading.data;
      ReportMaxPointsReached(console);
      return;
    case DataFileOutcome::kComplete:
      set = reading.data;
      return;
  }
}

// Reads the named file into the set; false, with the reason written, when it cannot be read.
bool LoadNamedFile(Console& console, DataSet& set, const std::string& name) {
  // The directory search comes first. Its failure text is kept when nothing is found, and the
  // file's own failure text replaces it when the entry exists but cannot be read.
  const EntrySearch search = SearchDirectoryEntry(name);
  std::string failure = search.failure;
  if (search.found) {
    InputFile file(name);
    ByteCursor cursor(file);
    const DataFileReading reading = ReadDataFile(cursor, PointLayout::kLenient);
    // A readable file returns true even when LoadPoints reports a refusal, so EnterFromFile ends
    // without offering another name.
    if (file.failure().empty()) {
      LoadPoints(console, set, reading);
      return true;
    }
    failure = file.failure();
  }
  console.Write(kLineEnd);
  // An empty failure means the search simply found no entry, with no error to report.
  if (failure.empty()) {
    console.WriteLine("The search for file " + name + " was not successful.");
  } else {
    console.WriteLine("The file " + name + " could not be opened: " + failure + ".");
  }
  return false;
}

// After a name that is too long or a file that could not be read, option 1 asks for the name again
// and any other answer returns to the main menu.
void EnterFromFile(Console& console, DataSet& set) {
  for (;;) {
    console.Write(kLineEnd);
    console.WriteLine("WHAT IS THE NAME OF THE FILE CONTAINING THE DATA?  (This name may contain");
    console.Write("a path designation as well as the name of the file itself.) ");
    const std::optional<std::string> name = ReadFileName(console);
    if (!name) {
      ReportFileNameTooLong(console);
    } else if (LoadNamedFile(console, set, *name)) {
      return;
    }
    WriteLeaveChoice(console, "    1: Re-enter the file name or");
    if (AskOneOrTwo(console) != '1') return;
  }
}

// The count typed for keyboard entry, into the set; false when the user left. Like every typed
// number, an invalid text the user leaves at counts as 0, and so empties the set; a count
// outside 0..kMaxPoints is refused and never reaches the set.
bool AskPointCount(Console& console, DataSet& set) {
  for (;;) {
    std::int16_t count = 0;
    if (!AskInteger(console, "ENTER THE NUMBER OF DATA POINTS: ", count, 1)) {
      set.count = count;
      return false;
    }
    if (count >= 0 && count <= kMaxPoints) {
      set.count = count;
      return true;
    }
    // Reached only for a count below 0 or above kMaxPoints. Typing -3 gives the "less than zero"
    // message, and option 1 asks for the count again.
    const std::string typed = FormatInteger(count);
    const bool tooMany = count > kMaxPoints;
    console.Write(kLineEnd);
    if (tooMany) {
      console.WriteLine("The Maximum number of data points the program can handle is " +
                        MaxPointsText() + ".");
      console.WriteLine("The number you have entered, " + typed +
                        ", exceeds this number. Do you want to");
    } else {
      console.WriteLine("The number you have entered, " + typed +
                        ", is less than zero.  Do you want to");
    }
    console.WriteLine("    1: Enter a new number of data points or");
    console.WriteLine("    2: Leave the data entry module and go to the main menu?");
    if (AskOneOrTwo(console) != '1') return false;
  }
}

// The count is already in the set when the weighting question comes. Leaving there, or partway
// through the points, keeps the new count while later points keep their old values.
void EnterFromKeyboard(Console& console, DataSet& set) {
  console.Write(kLineEnd);
  if (!AskPointCount(console, set)) return;
  console.Write(kLineEnd);
  const auto weighting =
      AskTwoWay(console, "DO YOU WANT TO INCLUDE WEIGHTING FACTORS WITH YOUR DATA (Y/N)? ", 'Y',
                'N', kLineEnd);
  if (!weighting) return;
  set.weighted = *weighting == 'Y';
  for (int number = 1; number <= set.count; ++number) {
    const auto i = static_cast<std::size_t>(number - 1);
    // Unweighted points weigh 1, so the weight is set before the questions and never asked.
    if (!set.weighted) set.weight[i] = 1;
    const std::string prompt = "Pt" + FormatInteger(number, 3) + "   X = ? ";
    if (!AskReal(console, prompt, set.x[i], 1)) return;
    if (!AskRealBeside(console, 30, "   Y = ? ", set.y[i])) return;
    if (set.weighted && !AskRealBeside(console, 55, "   Wt = ? ", set.weight[i])) return;
  }
}

}  // namespace

// `source` is empty when the user leaves, and that matches neither letter, so nothing is entered.
void EnterDataSet(Session& session) {
  Console& console = session.console;
  console.ClearScreen();
  const auto source =
      AskTwoWay(console,
                "DO YOU WANT TO ENTER THE DATA FROM THE KEYBOARD (K) OR FROM A DISK "
                "FILE (F)?\r\nENTER K OR F TO INDICATE YOUR CHOICE: ",
                'K', 'F');
  if (source == 'K') EnterFromKeyboard(console, session.data);
  if (source == 'F') EnterFromFile(console, session.data);
}

}  // namespace korval
