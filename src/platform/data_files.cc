#include "platform/data_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/file_descriptor.h"

namespace korval {
namespace {

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?[") != std::string_view::npos;
}

// Whether an entry of `folder` matches `pattern`; sets `failure` when the folder cannot be read.
bool FolderHoldsMatch(const std::string& folder, const std::string& pattern, std::string& failure) {
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), ::closedir);
  if (!entries) {
    if (errno != ENOENT && errno != ENOTDIR) failure = ErrorText(errno);
    return false;
  }
  while (const dirent* entry = ::readdir(entries.get())) {
    const std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    // A leading period matches a wildcard too; a backslash is an ordinary character.
    if (::fnmatch(pattern.c_str(), entry->d_name, FNM_NOESCAPE) == 0) return true;
  }
  return false;
}

}  // namespace

EntrySearch SearchDirectoryEntry(const std::string& name) {
  if (name.empty()) return {};
  struct stat info {};
  if (::lstat(name.c_str(), &info) == 0) return {true, {}};
  if (errno != ENOENT && errno != ENOTDIR) return {false, ErrorText(errno)};
  const auto slash = name.rfind('/');
  const std::string pattern = slash == std::string::npos ? name : name.substr(slash + 1);
  if (!HasWildcards(pattern)) return {};
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : name.substr(0, slash);
  EntrySearch search;
  search.found = FolderHoldsMatch(folder, pattern, search.failure);
  return search;
}

FileContents ReadWholeFile(const std::string& path) {
  // Non-blocking, so that a named pipe without a writer cannot hold the program.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return {{}, ErrorText(errno)};
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return {{}, ErrorText(errno)};
  if (S_ISDIR(info.st_mode)) return {{}, ErrorText(EISDIR)};
  if (!S_ISREG(info.st_mode)) return {{}, "Not a plain file"};
  FileContents contents;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return {{}, ErrorText(errno)};
    }
    contents.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return contents;
}

}  // namespace korval
