#include "platform/ending_signals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace korval {
namespace {

constexpr std::size_t kMostCleanups = 8;

// A signal handler reaches no object, so the registered cleanups and the actions found before
// the first one live here. Changed only with the ending signals held back.
struct Registry {
  std::array<EndingSignalCleanup::Cleanup, kMostCleanups> cleanups{};
  std::size_t count = 0;
  std::array<struct sigaction, NSIG> found{};
  std::array<bool, NSIG> handled{};
};
Registry registry;

sigset_t EndingSignalSet() {
  sigset_t set;
  ::sigemptyset(&set);
  for (const int signal : EndingSignals()) ::sigaddset(&set, signal);
  return set;
}

void RunCleanupsAndEnd(int signal) {
  const int savedErrno = errno;
  for (std::size_t i = registry.count; i > 0; --i) registry.cleanups[i - 1]();
  // Raised again with its default action: the signal, held back while this handler runs, ends
  // the program as soon as it returns.
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  ::sigaction(signal, &usual, nullptr);
  errno = savedErrno;
  ::raise(signal);
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = RunCleanupsAndEnd;
  action.sa_mask = EndingSignalSet();
  for (const int signal : EndingSignals()) {
    const auto at = static_cast<std::size_t>(signal);
    ::sigaction(signal, nullptr, &registry.found[at]);
    // A signal the program was started to ignore (nohup), or ignores itself, stays ignored.
    registry.handled[at] = registry.found[at].sa_handler != SIG_IGN;
    if (registry.handled[at]) ::sigaction(signal, &action, nullptr);
  }
}

void PutFoundHandlersBack() {
  for (const int signal : EndingSignals()) {
    const auto at = static_cast<std::size_t>(signal);
    if (registry.handled[at]) ::sigaction(signal, &registry.found[at], nullptr);
    registry.handled[at] = false;
  }
}

}  // namespace

const std::vector<int>& EndingSignals() {
  static const std::vector<int> signals = [] {
    std::vector<int> list = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,   SIGTRAP,   SIGABRT,
                             SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,  SIGUSR2,   SIGPIPE,
                             SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,  SIGVTALRM, SIGPROF,
                             SIGIO,   SIGPWR,  SIGSYS,  SIGSTKFLT};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) list.push_back(signal);
    return list;
  }();
  return signals;
}

EndingSignalCleanup::EndingSignalCleanup(Cleanup cleanup) : cleanup_(cleanup) {
  const EndingSignalsHeld held;
  if (registry.count == kMostCleanups) throw std::logic_error("too many ending signal cleanups");
  if (registry.count == 0) InstallHandlers();
  registry.cleanups[registry.count++] = cleanup;
}

EndingSignalCleanup::~EndingSignalCleanup() {
  const EndingSignalsHeld held;
  const auto end = registry.cleanups.begin() + static_cast<std::ptrdiff_t>(registry.count);
  const auto at = std::find(registry.cleanups.begin(), end, cleanup_);
  if (at == end) return;
  std::copy(at + 1, end, at);
  if (--registry.count == 0) PutFoundHandlersBack();
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t ending = EndingSignalSet();
  ::sigprocmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace korval
