/*
 * Builds the ordered list of directories searched for support files and resolves a name against
 * it, with the first regular file found winning.
 */
#include "platform/support_files.h"

#include <system_error>

namespace korval {

SupportFiles SupportFiles::Standard() {
  std::vector<std::filesystem::path> directories{".", KORVAL_DATA_DIR};
  std::error_code error;
  // /proc/self/exe names the running program; when it cannot be read, the three directories
  // relative to the executable are left out.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    // A build tree keeps its copies beside the programs; an installed program finds them
    // under its prefix.
    directories.push_back(executable.parent_path() / "share" / "korval");
    // For example, /opt/k/bin/korval adds /opt/k/bin/share/korval, /opt/k/share/korval and
    // /opt/k/data.
    const std::filesystem::path prefix = executable.parent_path().parent_path();
    directories.push_back(prefix / "share" / "korval");
    directories.push_back(prefix / "data");
  }
  return SupportFiles(std::move(directories));
}

std::filesystem::path SupportFiles::Find(std::string_view name) const {
  for (const std::filesystem::path& directory : directories_) {
    std::error_code error;
    const std::filesystem::path candidate = directory / name;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return directories_.empty() ? std::filesystem::path(name) : directories_.front() / name;
}

}  // namespace korval
