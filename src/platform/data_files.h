#pragma once

#include <string>

namespace korval {

// File system services of the data dialogues. Names are used as paths as typed: relative to
// the current directory unless they hold one, never passed through a shell and never expanded,
// except by the wildcard-aware existence test.

// What the existence test found.
struct EntrySearch {
  bool found = false;
  // Why the search could not look where the name points (e.g. "Permission denied"); empty
  // when it could.
  std::string failure;
};

// The existence test: whether a directory entry of any kind (file, folder, link, hidden file)
// answers to `name`. First the name as it stands; then, when its last component holds the
// wildcards *, ? or [...], whether an entry of its folder matches it (a leading period
// included). Wildcards in the folder part are ordinary characters, as are backslashes, and at
// most that one folder is read.
EntrySearch SearchDirectoryEntry(const std::string& name);

// A whole file read into memory, or the reason it could not be.
struct FileContents {
  std::string bytes;
  std::string failure;  // empty when the file was read, else e.g. "Permission denied"

  bool ok() const { return failure.empty(); }
};

// Reads the file `path` whole. A folder or any other entry that is not a plain file is refused.
FileContents ReadWholeFile(const std::string& path);

}  // namespace korval
