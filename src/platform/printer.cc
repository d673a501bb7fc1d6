#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/environment.h"

namespace korval {
namespace {

bool CommandOnPath(const char* name) {
  const std::string path = EnvironmentSetting("PATH");
  std::string_view rest = path;
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string ErrorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

void WriteAll(int fd, std::string_view data, const std::string& what) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw PrinterRefused(what + ": " + ErrorText(errno));
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
}

void AppendToFile(const std::string& path, std::string_view job) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw PrinterRefused(path + ": " + ErrorText(errno));
  try {
    WriteAll(fd, job, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) throw PrinterRefused(path + ": " + ErrorText(errno));
}

// Runs the command through the shell (the destination is the user's own setting; running it is
// the point) with the job on its standard input.
void PipeToCommand(const std::string& command, std::string_view job) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw PrinterRefused(command + ": " + ErrorText(errno));
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw PrinterRefused(command + ": " + ErrorText(errno));
  }
  if (pid == 0) {
    ::dup2(fds[0], STDIN_FILENO);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      ::dup2(devnull, STDOUT_FILENO);
      ::dup2(devnull, STDERR_FILENO);
    }
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  // A command that ends without reading its input must refuse the job, not end this program:
  // SIGPIPE is ignored while the job is written, and the write then fails with EPIPE.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  std::string failure;
  try {
    WriteAll(fds[1], job, command);
  } catch (const PrinterRefused& refused) {
    failure = refused.what();
  }
  ::close(fds[1]);
  ::sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!failure.empty()) throw PrinterRefused(failure);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw PrinterRefused(command + ": the command failed");
  }
}

}  // namespace

std::string Printer::DestinationFor(const std::string& setting) {
  if (!setting.empty()) return setting;
  if (CommandOnPath("lp")) return "|lp";
  return "korval.prn";
}

void Printer::FinishJob() {
  std::string job;
  job.swap(job_);
  if (job.empty()) return;
  if (!destination_.empty() && destination_.front() == '|') {
    PipeToCommand(destination_.substr(1), job);
  } else {
    AppendToFile(destination_, job);
  }
}

}  // namespace korval
