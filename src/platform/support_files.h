#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace korval {

// Where the program's support files ("Error.msg", "4x6.fon") are looked for, in order.
class SupportFiles {
 public:
  // The current directory, then the installed data directory (<prefix>/share/korval), then the
  // data directories beside the executable: <exe dir>/../share/korval for an installed copy
  // elsewhere, <exe dir>/../data for a program built inside the source tree.
  static SupportFiles Standard();

  explicit SupportFiles(std::vector<std::filesystem::path> directories)
      : directories_(std::move(directories)) {}

  // The path to open for `name`: the first directory that holds a regular file of that name;
  // when none does, the name in the first directory (opening it then fails as missing).
  std::filesystem::path Find(std::string_view name) const;

  const std::vector<std::filesystem::path>& directories() const { return directories_; }

 private:
  std::vector<std::filesystem::path> directories_;
};

}  // namespace korval
