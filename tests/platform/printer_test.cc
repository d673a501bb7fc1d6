#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"
#include "ui/failures.h"

namespace korval {
namespace {

using std::chrono::milliseconds;

// A job that a printer which never takes it would wait on for good: each case runs in a child
// process that an alarm ends should it hang.
constexpr unsigned kHangLimitSeconds = 10;

// A user who lets each wait pass and stops the job once `stop` holds.
Printer::StopRequest StopWhen(std::function<bool()> stop) {
  return [stop = std::move(stop)](milliseconds wait) {
    std::this_thread::sleep_for(wait);
    return stop();
  };
}

// The user stops the job the `nth` time they are asked.
Printer::StopRequest StopAt(int nth) {
  return StopWhen([asked = 0, nth]() mutable { return ++asked >= nth; });
}

class PrinterTest : public testing::Test {
 protected:
  // Delivers a job to `destination` in a child process; the text says how it went.
  std::string Deliver(const std::string& destination, const std::string& job,
                      const Printer::StopRequest& stop) const {
    return InChildProcess([&] {
             ::alarm(kHangLimitSeconds);
             Printer printer(destination);
             printer.Write(job);
             try {
               printer.FinishJob(stop);
             } catch (const PrinterRefused& refused) {
               return std::string("refused: ") + refused.what();
             }
             return std::string("delivered");
           })
        .text;
  }

  // A command that writes the ids of its shell and of a child it starts into the file
  // "pids", then waits for good.
  std::string EndlessCommand() const {
    return "|sleep 1000 & echo $$ $! > " + folder_.Path("pids") + "; wait";
  }

  TempFolder folder_;
};

TEST_F(PrinterTest, DeliversToAFileOrACommand) {
  const std::string file = folder_.Path("printed");
  EXPECT_EQ(Deliver(file, "one\f\r\n", StopAt(1)), "delivered");
  EXPECT_EQ(Deliver(file, "two", StopAt(1)), "delivered");
  EXPECT_EQ(TempFolder::Read(file), "one\f\r\ntwo");
  EXPECT_EQ(Deliver("|cat > " + folder_.Path("piped"), "job", StopAt(1000)), "delivered");
  EXPECT_EQ(TempFolder::Read(folder_.Path("piped")), "job");
  // It ended before it read the job, or failed after.
  EXPECT_TRUE(Deliver("|exit 3", "job", StopAt(1000)).starts_with("refused: exit 3: "));
}

// A command that never ends is waited on only while the user lets it run; stopped, it ends
// with every process it started, also when it ignores the request to end.
TEST_F(PrinterTest, StoppedCommandEndsWithItsWholeGroup) {
  const struct {
    const char* what;
    std::string command;
    std::size_t processes;  // how many ids it writes
  } cases[] = {
      {"a shell and its child", EndlessCommand(), 2},
      {"a shell that ignores SIGTERM",
       "|trap '' TERM; echo $$ > " + folder_.Path("pids") + "; while :; do sleep 1; done", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(folder_.Path("pids").c_str());
    EXPECT_EQ(Deliver(c.command, "job", StopWhen([&] {
                        return PidsInFile(folder_.Path("pids")).size() == c.processes;
                      })),
              "refused: the user stopped the job");
    const std::vector<pid_t> pids = PidsInFile(folder_.Path("pids"));
    ASSERT_EQ(pids.size(), c.processes);
    EXPECT_TRUE(ProcessesEndSoon(pids));
  }
}

// However the program ends while a command runs, the command ends with it.
TEST_F(PrinterTest, CommandEndsWhenTheProgramDoes) {
  struct Case {
    const char* how;
    int signal;  // 0: the end of the input
  };
  for (const Case c : {Case{"SIGTERM", SIGTERM}, Case{"SIGHUP", SIGHUP}, Case{"input ended", 0}}) {
    SCOPED_TRACE(c.how);
    std::remove(folder_.Path("pids").c_str());
    const ChildOutcome outcome = InChildProcess([&] {
      ::alarm(kHangLimitSeconds);
      Printer printer(EndlessCommand());
      printer.Write("job");
      printer.FinishJob(StopWhen([&] {
        if (PidsInFile(folder_.Path("pids")).size() == 2) {
          if (c.signal == 0) throw InputEnded();
          ::raise(c.signal);
        }
        return false;
      }));
      return std::string("delivered");
    });
    if (c.signal == 0) {
      EXPECT_EQ(outcome.text, "exception: end of input");
    } else {
      EXPECT_EQ(outcome.signal, c.signal);
    }
    const std::vector<pid_t> pids = PidsInFile(folder_.Path("pids"));
    ASSERT_EQ(pids.size(), 2u);
    EXPECT_TRUE(ProcessesEndSoon(pids));
  }
}

// A named pipe is opened without waiting: without a reader it refuses the job at once; with
// a reader that takes nothing, the wait for room is the user's to stop.
TEST_F(PrinterTest, NamedPipeNeverHoldsTheProgram) {
  const std::string fifo = folder_.Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(Deliver(fifo, "job", StopAt(1)), "refused: " + fifo + ": No such device or address");
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(Deliver(fifo, std::string(1 << 20, 'x'), StopAt(3)),
            "refused: the user stopped the job");
  ::close(reader);
}

}  // namespace
}  // namespace korval
