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

// Whether any directory entry of any kind (file, folder, link, hidden file) matches `name`,
// with the wildcards *, ? and [...] matching as in a file search; backslashes are ordinary
// characters.
bool DirectoryEntryExists(const std::string& name);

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

// Puts `bytes` into the file `path`, creating or replacing it. The bytes go to a new file in
// the same folder, which then takes the target's place at once, so that an existing file is
// never left half-written. A target that may not be written (read-only) is refused.
// Returns the reason of a failure, nothing when the file was saved.
std::optional<std::string> ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace korval
