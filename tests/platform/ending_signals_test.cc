/*
 * Checks, each in a child process, that EndingSignalCleanup objects run their cleanups latest
 * first when a signal ends the program, and that the signal still ends it afterwards. It also
 * checks that ignored signals stay ignored, that the default handler returns once the last cleanup
 * is gone, and that EndingSignalsHeld delays a raised signal until it goes out of scope. Each
 * cleanup reports by writing one letter to a pipe, which InChild reads once the child has ended.
 */
#include "platform/ending_signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "support/child_process.h"

namespace korval {
namespace {

// Where the cleanups below write their letters: a cleanup is a plain function and may reach
// nothing else.
int cleanupPipe = -1;

void WriteA() {
  static_cast<void>(::write(cleanupPipe, "a", 1));
}
void WriteB() {
  static_cast<void>(::write(cleanupPipe, "b", 1));
}

void (*HandlerOf(int signal))(int) {
  struct sigaction action {};
  ::sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

struct ChildEnd {
  int signal = 0;
  std::string written;
};

// Runs `body` in a child process and tells how it ended and what the cleanups wrote.
ChildEnd InChild(const std::function<void()>& body) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  // The write end goes into the global before the child starts, so the child's cleanups inherit
  // it.
  cleanupPipe = fds[1];
  const ChildOutcome outcome = InChildProcess([&] {
    body();
    return std::string();
  });
  ::close(fds[1]);
  ChildEnd end{outcome.signal, {}};
  char buffer[16];
  ssize_t count;
  while ((count = ::read(fds[0], buffer, sizeof buffer)) > 0) {
    end.written.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fds[0]);
  return end;
}

TEST(EndingSignalCleanup, RunsTheCleanupsLatestFirstThenTheSignalEndsTheProgram) {
  for (const int signal : {SIGTERM, SIGUSR1, SIGALRM, SIGRTMIN + 3}) {
    SCOPED_TRACE(signal);
    const ChildEnd end = InChild([signal] {
      const EndingSignalCleanup first(WriteA);
      const EndingSignalCleanup second(WriteB);
      ::raise(signal);
    });
    EXPECT_EQ(end.signal, signal);
    EXPECT_EQ(end.written, "ba");
  }
}

TEST(EndingSignalCleanup, IgnoredSignalsStayIgnoredAndHandlersComeBackAfterTheLast) {
  const ChildEnd end = InChild([] {
    std::signal(SIGUSR2, SIG_IGN);
    {
      const EndingSignalCleanup first(WriteA);
      { const EndingSignalCleanup second(WriteB); }
      // While a cleanup still exists, SIGTERM must have a handler installed; exit code 1 reports
      // that it has none.
      if (HandlerOf(SIGTERM) == SIG_DFL) ::_exit(1);
      ::raise(SIGUSR2);  // ignored: nothing runs
    }
    if (HandlerOf(SIGTERM) != SIG_DFL || HandlerOf(SIGUSR2) != SIG_IGN) ::_exit(2);
    ::raise(SIGTERM);  // no cleanup any more
  });
  EXPECT_EQ(end.signal, SIGTERM);
  EXPECT_EQ(end.written, "");
}

TEST(EndingSignalsHeld, ASignalTakesEffectWhenTheHoldEnds) {
  const ChildEnd end = InChild([] {
    const EndingSignalCleanup cleanup(WriteA);
    {
      const EndingSignalsHeld held;
      ::raise(SIGTERM);
      // WriteB runs while SIGTERM is still held, so "ba" shows that the signal waited for the hold
      // to end before the cleanup ran.
      WriteB();
    }
  });
  EXPECT_EQ(end.signal, SIGTERM);
  EXPECT_EQ(end.written, "ba");
}

}  // namespace
}  // namespace korval
