#include "platform/data_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

InputFile::InputFile(const std::string& path)
    // Non-blocking, so that a named pipe without a writer cannot hold the program.
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
    failure_ = ErrorText(errno);
  } else if (S_ISDIR(info.st_mode)) {
    failure_ = ErrorText(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    failure_ = "Not a plain file";
  } else if (info.st_size > 0) {
    unread_ = static_cast<std::uint64_t>(info.st_size);
  }
}

InputFile InputFile::StandardInput() {
  return InputFile(STDIN_FILENO, false);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_),
      owned_(other.owned_),
      unread_(other.unread_),
      failure_(std::move(other.failure_)) {
  other.fd_ = -1;
}

InputFile::~InputFile() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::Read(std::span<char> buffer) {
  // Once the size is read, no call is needed to learn that the file has ended.
  if (!failure_.empty() || unread_ == 0u) return 0;
  for (;;) {
    const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got >= 0) {
      if (unread_) *unread_ -= std::min(*unread_, static_cast<std::uint64_t>(got));
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      failure_ = ErrorText(errno);
      return 0;
    }
  }
}

}  // namespace korval
