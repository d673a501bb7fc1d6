/*
 * Reads one typed line as a file name and gives nullopt when CharacterCount finds it longer than
 * kLongestFileName; ReportFileNameTooLong then writes the reason, and the caller offers what
 * follows.
 */
#include "dialogue/file_name.h"

#include "ui/characters.h"
#include "ui/number_format.h"

namespace korval {

std::optional<std::string> ReadFileName(Console& console) {
  std::string line = console.ReadLine();
  if (CharacterCount(line) > static_cast<std::size_t>(kLongestFileName)) return std::nullopt;
  return line;
}

void ReportFileNameTooLong(Console& console) {
  console.Write(kLineEnd);
  console.WriteLine("The file name you have entered is longer than " +
                    FormatInteger(kLongestFileName) + " characters.");
}

}  // namespace korval
