/*
 * Runs test code in a forked child, so that what it changes of the process stays out of the test
 * process, and returns the text the child writes back through a pipe with its exit status or
 * signal. AsUnprivilegedUser uses it to give up superuser rights first. The other helpers read
 * process ids from a file and poll /proc until those processes end.
 */
#include "support/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace korval {
namespace {

// Whether a process is there and not just a zombie.
bool Running(pid_t pid) {
  // A process that is gone has no stat file and reads as empty text, so it counts as not running.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto state = text.find(") ");
  return state != std::string::npos && text[state + 2] != 'Z';
}

}  // namespace

ChildOutcome InChildProcess(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::close(fds[0]);
    // Nothing may leave the child but through _exit: an exception would carry on the tests.
    std::string text;
    int status = 0;
    try {
      text = body();
    } catch (const std::exception& error) {
      text = std::string("exception: ") + error.what();
      status = kChildThrew;
    }
    const ssize_t written = ::write(fds[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? status : 1);
  }
  ::close(fds[1]);
  ChildOutcome outcome;
  char buffer[4096];
  ssize_t count;
  // Reading to the end before waitpid keeps a child whose text exceeds the pipe's capacity from
  // blocking forever in its write.
  while ((count = ::read(fds[0], buffer, sizeof buffer)) > 0) {
    outcome.text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

std::string AsUnprivilegedUser(const std::function<std::string()>& body) {
  if (::geteuid() != 0) return body();
  const ChildOutcome outcome = InChildProcess([&] {
    // setgroups and setgid come before setuid, which drops the rights they need; a failure exits
    // with 2, which turns into the exception below.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 || ::setuid(kNobodyUser) != 0) {
      ::_exit(2);
    }
    return body();
  });
  if (outcome.exitCode != 0) throw std::runtime_error("the unprivileged child failed");
  return outcome.text;
}

std::vector<pid_t> PidsInFile(const std::string& path) {
  std::vector<pid_t> pids;
  std::ifstream in(path);
  for (pid_t pid = 0; in >> pid;) pids.push_back(pid);
  return pids;
}

bool ProcessesEndSoon(const std::vector<pid_t>& pids) {
  // One deadline covers all the pids together, not each in turn.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (const pid_t pid : pids) {
    while (Running(pid)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return true;
}

}  // namespace korval
