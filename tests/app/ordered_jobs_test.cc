// Work on several threads, handed on in order, with a bounded number of results waiting.
#include "app/ordered_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace korval {
namespace {

TEST(OrderedJobs, ResultsComeInIndexOrderAndFewWaitForASlowReader) {
  constexpr std::size_t kCount = 300;
  for (const int jobs : {1, 2, 3, 8}) {
    SCOPED_TRACE(jobs);
    std::atomic<std::size_t> started = 0;
    std::size_t delivered = 0;
    std::size_t mostAhead = 0;  // results started but not yet handed on
    std::vector<std::size_t> order;
    RunInOrder<std::size_t>(
        kCount, jobs,
        [&](std::size_t i) {
          ++started;
          // Later indices are often quicker, so that they finish out of order.
          std::this_thread::sleep_for(std::chrono::microseconds((kCount - i) % 7 * 50));
          return i;
        },
        [&](std::size_t i) {
          mostAhead = std::max(mostAhead, started.load() - delivered);
          if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          order.push_back(i);
          ++delivered;
        });
    ASSERT_EQ(order.size(), kCount);
    for (std::size_t i = 0; i < kCount; ++i) EXPECT_EQ(order[i], i);
    // The one being handed on, and at most four per job made or waiting.
    EXPECT_LE(mostAhead, 4 * static_cast<std::size_t>(jobs) + 1);
  }
}

}  // namespace
}  // namespace korval
