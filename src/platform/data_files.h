#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/byte_source.h"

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

// A data file opened to be read in pieces, or standard input. Only a plain file is opened: a
// folder or any other entry (a device, a named pipe, which could hold the program) is refused.
// A plain file is read to the size it had when it was opened.
class InputFile : public ByteSource {
 public:
  // Opens the file `path`; failure() tells why when it cannot be read.
  explicit InputFile(const std::string& path);
  // Standard input, whatever it is.
  static InputFile StandardInput();

  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&&) = delete;
  ~InputFile() override;

  std::size_t Read(std::span<char> buffer) override;
  std::string_view failure() const override { return failure_; }

 private:
  InputFile(int fd, bool owned) : fd_(fd), owned_(owned) {}

  int fd_ = -1;
  bool owned_ = true;  // closed by this object
  // The bytes of a plain file not read yet, by its size; none when the size tells nothing
  // (standard input, an empty size as of files the kernel makes up).
  std::optional<std::uint64_t> unread_;
  std::string failure_;
};

}  // namespace korval
