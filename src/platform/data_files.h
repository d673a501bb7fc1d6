#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korval {

// File system services of the data dialogues. Names are used as paths as typed: relative to
// the current directory unless they hold one, never passed through a shell and never expanded,
// except by the wildcard-aware existence test.

// Whether any directory entry of any kind (file, folder, link, hidden file) matches `name`,
// with the wildcards *, ? and [...] matching as in a file search; backslashes are ordinary
// characters.
bool DirectoryEntryExists(const std::string& name);

// A whole file read into memory, or the reason it could not be.
struct FileContents {
  std::string bytes;
  std::string failure;  // empty when the file was read, else e.g. "Permission denied"

  bool ok() const { return failure.empty(); }
};

// Reads the file `path` whole. A folder or any other entry that is not a plain file is refused.
FileContents ReadWholeFile(const std::string& path);

// Puts `bytes` into the file `path`, creating or replacing it. The bytes go to a new file in
// the same folder, which then takes the target's place at once, so that an existing file is
// never left half-written. A target that may not be written (read-only) is refused.
// Returns the reason of a failure, nothing when the file was saved.
std::optional<std::string> ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace korval
