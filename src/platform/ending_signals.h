#pragma once

#include <signal.h>

#include <vector>

namespace korval {

// The signals whose default action ends the program: every one of them that can be caught
// (SIGKILL cannot), the real-time signals included.
const std::vector<int>& EndingSignals();

// Work that must be done however the program ends, by a signal too: a function that may run in
// a signal handler (async-signal-safe: system calls such as write, unlink, kill and tcsetattr
// only) and may run more than once.
//
// While any are registered, every ending signal that the program does not ignore first runs
// them, the latest first, and then ends the program as its default action does. When the last
// is removed, the handlers found before the first are put back. Registered and removed in the
// main line only.
class EndingSignalCleanup {
 public:
  using Cleanup = void (*)();

  explicit EndingSignalCleanup(Cleanup cleanup);
  ~EndingSignalCleanup();
  EndingSignalCleanup(const EndingSignalCleanup&) = delete;
  EndingSignalCleanup& operator=(const EndingSignalCleanup&) = delete;

 private:
  Cleanup cleanup_;
};

// Holds the ending signals back for its lifetime; one that arrives meanwhile takes effect when
// it ends. For short steps that must not be cut in two, such as a file written in place.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Makes a write beyond the file size limit (RLIMIT_FSIZE) fail with "File too large" (EFBIG),
// reported like any failed write, instead of ending the program with SIGXFSZ.
void IgnoreFileSizeSignal();

}  // namespace korval
