#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace korval {

// How a child process ended and the text its body returned.
struct ChildOutcome {
  std::string text;
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
};

// The exit status of a child whose body threw; its text is then "exception: " and what().
inline constexpr int kChildThrew = 3;

// Runs `body` in a child process, so that what it changes of the process (resource limits,
// signal handling, its user) stays there, and returns how the child ended and, when the body
// returned, its text. The child then ends with status 0.
ChildOutcome InChildProcess(const std::function<std::string()>& body);

// The user and group "nobody", which a test run by the superuser takes to be bound by
// permissions.
inline constexpr uid_t kNobodyUser = 65534;
inline constexpr gid_t kNobodyGroup = 65534;

// Runs `body` as a user whom file permissions bind and returns what it returned: in a child
// process that gives up the superuser's rights for user and group nobody when the test runs as
// root, in this process otherwise. Files the body must reach need permissions for that user.
std::string AsUnprivilegedUser(const std::function<std::string()>& body);

// The process ids written in a file, separated by blanks or line ends (e.g. by a shell's
// "echo $$ $!").
std::vector<pid_t> PidsInFile(const std::string& path);

// Whether the processes are gone (or left as zombies), waiting a few seconds for them: a signal
// takes effect when a process is next scheduled.
bool ProcessesEndSoon(const std::vector<pid_t>& pids);

}  // namespace korval
