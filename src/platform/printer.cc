#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "platform/ending_signals.h"
#include "platform/environment.h"
#include "platform/file_descriptor.h"

extern char** environ;

namespace korval {
namespace {

// How long a wait on the printer lasts before the user is asked again.
constexpr std::chrono::milliseconds kWaitSlice{20};
// How long an ended print command has to finish before it is killed.
constexpr std::chrono::milliseconds kEndGrace{500};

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

[[noreturn]] void Refuse(const std::string& what, int error) {
  throw PrinterRefused(what + ": " + ErrorText(error));
}

void WaitUnlessStopped(const Printer::StopRequest& stopRequested) {
  if (stopRequested(kWaitSlice)) throw PrinterRefused("the user stopped the job");
}

// Writes the whole job to a descriptor that does not block, waiting (and asking the user)
// while it takes no more.
void SendAll(int fd, std::string_view job, const std::string& what,
             const Printer::StopRequest& stopRequested) {
  while (!job.empty()) {
    const ssize_t written = ::write(fd, job.data(), job.size());
    if (written >= 0) {
      job.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno == EAGAIN) {
      WaitUnlessStopped(stopRequested);
    } else if (errno != EINTR) {
      Refuse(what, errno);
    }
  }
}

void AppendToFile(const std::string& path, std::string_view job,
                  const Printer::StopRequest& stopRequested) {
  FileDescriptor file(::open(
      path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644));
  if (file.get() < 0) Refuse(path, errno);
  SendAll(file.get(), job, path, stopRequested);
  if (const int error = file.Close(); error != 0) Refuse(path, error);
}

// The process group of the print command that is running, for the signal handler that ends it
// when a signal ends the program: a handler reaches no object.
volatile std::sig_atomic_t runningCommandGroup = 0;

// Async-signal-safe.
void EndRunningCommand() {
  const pid_t group = runningCommandGroup;
  if (group == 0) return;
  ::kill(-group, SIGTERM);
  ::kill(-group, SIGCONT);  // a stopped process takes SIGTERM only once it goes on
}

// SIGPIPE held back while it lives: a command that ends without reading its input makes the
// write fail (EPIPE) instead of ending the program. A SIGPIPE raised meanwhile is taken away.
class BrokenPipeHeld {
 public:
  BrokenPipeHeld() {
    ::sigemptyset(&pipeSignal_);
    ::sigaddset(&pipeSignal_, SIGPIPE);
    ::sigprocmask(SIG_BLOCK, &pipeSignal_, &previous_);
  }
  ~BrokenPipeHeld() {
    const timespec now{0, 0};
    while (::sigtimedwait(&pipeSignal_, nullptr, &now) == SIGPIPE) {
    }
    ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
  }
  BrokenPipeHeld(const BrokenPipeHeld&) = delete;
  BrokenPipeHeld& operator=(const BrokenPipeHeld&) = delete;

 private:
  sigset_t pipeSignal_;
  sigset_t previous_;
};

// A print command: `sh -c command` in a process group of its own, with the job on its
// standard input and nowhere to write. Ended with its whole group unless it ended by itself.
class PrintCommand {
 public:
  explicit PrintCommand(const std::string& command) : ending_(EndRunningCommand) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) Refuse(command, errno);
    const FileDescriptor jobOutput(fds[0]);
    input_ = fds[1];
    ::fcntl(input_, F_SETFL, O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Its own process group, no signal held back, and the file size signal, which this
    // program ignores, back to its usual action.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    ::sigemptyset(&none);
    sigset_t usual;
    ::sigemptyset(&usual);
    ::sigaddset(&usual, SIGXFSZ);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &usual);
    ::posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const char* const arguments[] = {"sh", "-c", command.c_str(), nullptr};
    int error = 0;
    {
      // Started and recorded in one step, as far as signals can tell.
      const EndingSignalsHeld held;
      error = ::posix_spawn(&pid_, "/bin/sh", &actions, &attributes,
                            const_cast<char* const*>(arguments), environ);
      if (error == 0) runningCommandGroup = pid_;
    }
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      ::close(input_);
      Refuse(command, error);
    }
  }
  ~PrintCommand() {
    CloseInput();
    if (!ended_) End();
    runningCommandGroup = 0;
  }
  PrintCommand(const PrintCommand&) = delete;
  PrintCommand& operator=(const PrintCommand&) = delete;

  int input() const { return input_; }
  void CloseInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  // Whether the command has ended, without waiting.
  bool Ended() {
    if (!ended_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }
  bool Succeeded() const { return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }

 private:
  // Asks the whole group to end, and makes it end when it does not in time.
  void End() {
    EndRunningCommand();
    const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
    while (!Ended() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(-pid_, SIGKILL);
    while (!ended_ && ::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
  }

  EndingSignalCleanup ending_;
  pid_t pid_ = -1;
  int input_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

void PipeToCommand(const std::string& command, std::string_view job,
                   const Printer::StopRequest& stopRequested) {
  const BrokenPipeHeld brokenPipe;
  PrintCommand running(command);
  SendAll(running.input(), job, command, stopRequested);
  running.CloseInput();
  while (!running.Ended()) WaitUnlessStopped(stopRequested);
  if (!running.Succeeded()) throw PrinterRefused(command + ": the command failed");
}

}  // namespace

std::string Printer::DestinationFor(const std::string& setting) {
  if (!setting.empty()) return setting;
  if (CommandOnPath("lp")) return "|lp";
  return "korval.prn";
}

void Printer::FinishJob(const StopRequest& stopRequested) {
  std::string job;
  job.swap(job_);
  if (job.empty()) return;
  if (!destination_.empty() && destination_.front() == '|') {
    PipeToCommand(destination_.substr(1), job, stopRequested);
  } else {
    AppendToFile(destination_, job, stopRequested);
  }
}

}  // namespace korval
