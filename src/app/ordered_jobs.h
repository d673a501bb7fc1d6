#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace korval {

// Runs work(0), ..., work(count - 1) on `jobs` threads and hands the results to deliver() in
// index order, on the calling thread, each as soon as those before it were handed on. A thread
// starts a new index only while fewer than kWindowPerJob * jobs results wait to be handed on,
// so that the results held at any time do not grow with `count`. With one job (or one index)
// everything runs on the calling thread. `work` must be safe to run on several threads at once.
template <class Result, class Work, class Deliver>
void RunInOrder(std::size_t count, int jobs, Work work, Deliver deliver) {
  if (jobs <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) deliver(work(i));
    return;
  }
  constexpr std::size_t kWindowPerJob = 4;
  const std::size_t window = std::min(kWindowPerJob * static_cast<std::size_t>(jobs), count);
  // Index i waits in slot i % window: the slot of i - window, which was handed on before i
  // was started.
  std::vector<std::optional<Result>> slots(window);
  std::mutex mutex;
  std::condition_variable finished;  // a result is in its slot
  std::condition_variable room;      // a result was handed on
  std::size_t next = 0;
  std::size_t delivered = 0;

  const auto run = [&] {
    for (;;) {
      std::size_t i = 0;
      {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return next == count || next < delivered + window; });
        if (next == count) return;
        i = next++;
      }
      Result result = work(i);
      {
        std::lock_guard lock(mutex);
        slots[i % window] = std::move(result);
      }
      finished.notify_one();
    }
  };
  std::vector<std::jthread> threads;
  for (int j = 0; j < jobs && static_cast<std::size_t>(j) < count; ++j) threads.emplace_back(run);
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<Result> result;
    {
      std::unique_lock lock(mutex);
      finished.wait(lock, [&] { return slots[i % window].has_value(); });
      result.swap(slots[i % window]);
      ++delivered;
    }
    room.notify_all();
    deliver(std::move(*result));
  }
}

}  // namespace korval
