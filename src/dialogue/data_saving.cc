// Main menu choice 5: the set written to a data file.

#include <string>

#include "dataset/data_file.h"
#include "dialogue/data_actions.h"
#include "dialogue/file_name.h"
#include "platform/file_replacement.h"
#include "ui/prompts.h"

namespace korval {

void SaveDataSet(Session& session) {
  Console& console = session.console;
  // The text is built once, before any name is asked, so every attempt writes the same text.
  const std::string text = WriteDataFile(session.data);
  console.ClearScreen();
  for (;;) {
    console.WriteLine("WHAT IS THE NAME OF THE OF THE FILE IN WHICH YOU WOULD LIKE TO SAVE THIS");
    console.WriteLine("DATA?  You may use path designations as well as the file name itself.");
    const std::optional<std::string> name = ReadFileName(console);
    if (!name) {
      ReportFileNameTooLong(console);
    } else if (name->empty()) {
      // No file: the text is shown instead.
      console.Write(text);
      PressAnyKey(console, 'Y');
      return;
    } else {
      // An empty result means the file was written, and the user goes straight back to the main
      // menu.
      const auto failure = ReplaceFileContents(*name, text);
      if (!failure) return;
      console.Write(kLineEnd);
      console.WriteLine("The file " + *name + " could not be written: " + *failure + ".");
    }
    // Reached after a name that is too long or a write that failed. Option 1 asks for another
    // name.
    console.WriteLine("    1: Enter another file name or");
    console.WriteLine("    2: Return to the main menu without saving?");
    if (AskOneOrTwo(console) != '1') return;
    console.Write(kLineEnd);
  }
}

}  // namespace korval
