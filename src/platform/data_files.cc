#include "platform/data_files.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <system_error>

namespace korval {
namespace {

std::string ErrorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  int get() const { return fd_; }
  // Closes now; returns the error of close, 0 when it succeeded.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Writes everything; returns the error, 0 when all was written.
int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The file that saving under `path` replaces: a symbolic link is followed, so that the link
// stays and the file it names gets the new contents.
std::string SaveTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// Creates a new, empty file with a name of its own in the folder of `target`; the permissions
// are the usual ones for a new file (the process's umask applies). Returns its descriptor and
// sets `name`, or returns -1 with errno set.
int CreateFileBeside(const std::string& target, std::string& name) {
  const auto slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::random_device entropy;
  std::uniform_int_distribution<unsigned> digit(0, 35);
  constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + ".korval-save-";
    for (int i = 0; i < 8; ++i) name += kDigits[digit(entropy)];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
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
  if (error == 0) return std::nullopt;
  return ErrorText(error);
}

}  // namespace

bool DirectoryEntryExists(const std::string& name) {
  glob_t found{};
  const int result =
      ::glob(name.c_str(), GLOB_NOESCAPE | GLOB_PERIOD | GLOB_NOSORT, nullptr, &found);
  const bool exists = result == 0 && found.gl_pathc > 0;
  ::globfree(&found);
  return exists;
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

std::optional<std::string> ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const std::string target = SaveTarget(path);
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing) {
    if (S_ISDIR(old.st_mode)) return ErrorText(EISDIR);
    if (::access(target.c_str(), W_OK) != 0) return ErrorText(errno);
    if (!S_ISREG(old.st_mode)) return WriteIntoDevice(target, bytes);
  }
  std::string temporary;
  FileDescriptor file(CreateFileBeside(target, temporary));
  if (file.get() < 0) return ErrorText(errno);
  int error = replacing && ::fchmod(file.get(), old.st_mode & 07777) != 0 ? errno : 0;
  if (error == 0) error = WriteAll(file.get(), bytes);
  if (error == 0 && ::fsync(file.get()) != 0) error = errno;
  if (const int closeError = file.Close(); error == 0) error = closeError;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error == 0) return std::nullopt;
  ::unlink(temporary.c_str());
  return ErrorText(error);
}

}  // namespace korval
