#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/ending_signals.h"
#include "platform/file_descriptor.h"

namespace korval {
namespace {

// The most symbolic links followed from one name, as the kernel allows (ELOOP beyond).
constexpr int kMostLinks = 40;

// The temporary file being written, for the signal handler that removes it: a handler reaches
// no object. One at a time.
struct TemporaryRecord {
  char path[PATH_MAX] = {};
  volatile std::sig_atomic_t exists = 0;
};
TemporaryRecord temporaryRecord;

// Async-signal-safe.
void RemoveTemporaryFile() {
  if (temporaryRecord.exists == 0) return;
  ::unlink(temporaryRecord.path);
  temporaryRecord.exists = 0;
}

// A new file with a name of its own in `folder` (empty: the current one, else ending in '/'),
// removed again unless it takes another file's place, also when a signal ends the program.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& folder) : removal_(RemoveTemporaryFile) {
    if (temporaryRecord.exists != 0) throw std::logic_error("one temporary file at a time");
    std::random_device entropy;
    std::uniform_int_distribution<unsigned> digit(0, 35);
    constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = folder + ".korval-save-";
      for (int i = 0; i < 8; ++i) name += kDigits[digit(entropy)];
      if (name.size() >= sizeof temporaryRecord.path) {
        error_ = ENAMETOOLONG;
        return;
      }
      // Created and recorded in one step, as far as signals can tell.
      const EndingSignalsHeld held;
      // The usual permissions of a new file (the umask applies).
      fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        std::memcpy(temporaryRecord.path, name.c_str(), name.size() + 1);
        temporaryRecord.exists = 1;
        return;
      }
      if (errno != EEXIST) break;
    }
    error_ = errno;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    const EndingSignalsHeld held;
    RemoveTemporaryFile();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // 0 when the file was created, else the reason it was not.
  int error() const { return error_; }
  int fd() const { return fd_; }

  // Closes the file, complete, and puts it in the place of `target`; returns the error.
  int TakePlaceOf(const std::string& target) {
    const int fd = fd_;
    fd_ = -1;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return error;
    const EndingSignalsHeld held;
    if (::rename(temporaryRecord.path, target.c_str()) != 0) return errno;
    temporaryRecord.exists = 0;
    return 0;
  }

 private:
  EndingSignalCleanup removal_;
  int fd_ = -1;
  int error_ = 0;
};

// The folder part of a path, with its final slash; empty for a name in the current folder.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The name a save under `path` writes: symbolic links followed, each relative one from its own
// folder. Sets `error` (ELOOP) when there are too many of them.
std::string FollowLinks(std::string path, int& error) {
  for (int followed = 0; followed < kMostLinks; ++followed) {
    struct stat info {};
    // A name that is no link, or not there at all (the file to create), is the one.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> target(PATH_MAX);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return path;
    const std::string linked(target.data(), static_cast<std::size_t>(length));
    path = linked.starts_with('/') ? linked : FolderOf(path) + linked;
  }
  error = ELOOP;
  return path;
}

bool InGroup(gid_t group) {
  if (::getegid() == group) return true;
  const int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count > 0 && ::getgroups(count, groups.data()) < 0) return false;
  for (const gid_t member : groups) {
    if (member == group) return true;
  }
  return false;
}

// Whether the mode bits let this user write the file: the owner's, the group's or the others'
// bit, whichever class the user is in. Permissions do not bind the superuser, so for them a
// read-only file is one without any write bit.
bool ModeLetsUserWrite(const struct stat& info) {
  const uid_t user = ::geteuid();
  if (user == 0) return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  if (info.st_uid == user) return (info.st_mode & S_IWUSR) != 0;
  if (InGroup(info.st_gid)) return (info.st_mode & S_IWGRP) != 0;
  return (info.st_mode & S_IWOTH) != 0;
}

// Gives the new file the old one's owner and group; false when the user may not.
bool KeepOwner(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
  return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

std::optional<std::string> Failure(int error) {
  if (error == 0) return std::nullopt;
  return ErrorText(error);
}

// Writes straight into an existing entry that is not a plain file (a device such as
// /dev/stdout, a named pipe with a reader): there is no file there to leave half-written.
std::optional<std::string> WriteIntoDevice(const std::string& target, std::string_view bytes) {
  FileDescriptor device(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (device.get() < 0) return ErrorText(errno);
  const int flags = ::fcntl(device.get(), F_GETFL);
  if (flags < 0 || ::fcntl(device.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return ErrorText(errno);
  }
  int error = WriteAll(device.get(), bytes);
  if (const int closeError = device.Close(); error == 0) error = closeError;
  return Failure(error);
}

std::optional<std::string> WriteInPlace(const std::string& target, std::string_view bytes) {
  FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return ErrorText(errno);
  const auto size = static_cast<off_t>(bytes.size());
  // Room first: a full disk or the size limit refuses the save before the old text changes.
  // A file system that cannot say so in advance is written all the same.
  if (size > 0) {
    const int error = ::posix_fallocate(file.get(), 0, size);
    if (error != 0 && error != EOPNOTSUPP && error != EINVAL) return ErrorText(error);
  }
  int error = 0;
  {
    const EndingSignalsHeld held;
    if (::lseek(file.get(), 0, SEEK_SET) != 0) error = errno;
    if (error == 0) error = WriteAll(file.get(), bytes);
    if (error == 0 && ::ftruncate(file.get(), size) != 0) error = errno;
  }
  if (error == 0 && ::fsync(file.get()) != 0) error = errno;
  if (const int closeError = file.Close(); error == 0) error = closeError;
  return Failure(error);
}

// Writes a new file beside `target` and renames it over it; `old` is the file it replaces,
// null when there is none. Falls back to writing in place where the old file cannot be
// replaced without losing its owner, or the folder takes no new file.
std::optional<std::string> ReplaceByRename(const std::string& target, const struct stat* old,
                                           std::string_view bytes) {
  TemporaryFile file(FolderOf(target));
  if (file.error() != 0) {
    const bool folderRefused = file.error() == EACCES || file.error() == EPERM;
    if (old != nullptr && folderRefused) return WriteInPlace(target, bytes);
    return ErrorText(file.error());
  }
  if (old != nullptr) {
    if (!KeepOwner(file.fd(), *old)) return WriteInPlace(target, bytes);
    // After the owner, whose change clears the set-user-ID and set-group-ID bits.
    if (::fchmod(file.fd(), old->st_mode & 07777) != 0) return ErrorText(errno);
  }
  if (const int error = WriteAll(file.fd(), bytes); error != 0) return ErrorText(error);
  return Failure(file.TakePlaceOf(target));
}

}  // namespace

std::optional<std::string> ReplaceFileContents(const std::string& path, std::string_view bytes) {
  int linkError = 0;
  const std::string target = FollowLinks(path, linkError);
  if (linkError != 0) return ErrorText(linkError);
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) {
    if (errno != ENOENT) return ErrorText(errno);
    return ReplaceByRename(target, nullptr, bytes);
  }
  if (S_ISDIR(old.st_mode)) return ErrorText(EISDIR);
  if (!S_ISREG(old.st_mode)) return WriteIntoDevice(target, bytes);
  if (!ModeLetsUserWrite(old)) return ErrorText(EACCES);
  if (old.st_nlink > 1) return WriteInPlace(target, bytes);
  return ReplaceByRename(target, &old, bytes);
}

}  // namespace korval
