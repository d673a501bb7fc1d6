#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

namespace korval {

// What a run of the built korval-fit gave.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs korval-fit with `arguments` in the shell, standard input from `input` (a shell command
// whose output it is, or a file holding nothing), its outputs kept in files of `folder`.
// `setup` is shell text run first in the same shell (e.g. a ulimit); `outputFilter` a command
// that standard output is piped through before it is kept.
inline ProgramRun RunKorvalFitProcess(const TempFolder& folder,
                                      const std::vector<std::string>& arguments,
                                      std::string_view input = {}, std::string_view setup = {},
                                      std::string_view outputFilter = {}) {
  std::string command = std::string(setup) + (setup.empty() ? "" : "; ");
  if (!input.empty()) command += std::string(input) + " | ";
  command += ShellQuoted(std::string(KORVAL_BINARY_DIR) + "/korval-fit");
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  if (input.empty()) command += " < /dev/null";
  command += " 2> " + ShellQuoted(folder.Path("err"));
  if (!outputFilter.empty()) command += " | " + std::string(outputFilter);
  command += " > " + ShellQuoted(folder.Path("out"));
  const std::string shell = "/bin/sh -c " + ShellQuoted(command);
  const int raw = std::system(shell.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = TempFolder::Read(folder.Path("out"));
  run.err = TempFolder::Read(folder.Path("err"));
  return run;
}

}  // namespace korval
