#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace korval {

// Runs work(0), ..., work(count - 1) on `jobs` threads (the calling one and jobs - 1 more) and
// hands the results to deliver() in index order, on the calling thread, each as soon as those
// before it were handed on; while the next result is not ready the calling thread works too. A
// new index is started only while fewer than kWindowPerJob * jobs results are made or wait, so
// that the results held at any time do not grow with `count`. `work` must be safe to run on
// several threads at once, and not throw on them.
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
  const auto mayStart = [&] { return next < count && next < delivered + window; };
  // Makes the result of index `i` and puts it in its slot; called and returns with `lock` held.
  const auto make = [&](std::unique_lock<std::mutex>& lock, std::size_t i) {
    lock.unlock();
    Result result = work(i);
    lock.lock();
    slots[i % window] = std::move(result);
  };

  const auto helper = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      room.wait(lock, [&] { return next == count || mayStart(); });
      if (next == count) return;
      make(lock, next++);
      finished.notify_one();
    }
  };
  std::vector<std::jthread> helpers;
  const auto helperCount = std::min(static_cast<std::size_t>(jobs) - 1, count - 1);
  for (std::size_t j = 0; j < helperCount; ++j) helpers.emplace_back(helper);
  // However this function is left (an exception from `work` or `deliver` on this thread), the
  // helpers start nothing more, so that they end and are joined.
  struct StopHelpers {
    std::mutex& mutex;
    std::condition_variable& room;
    std::size_t& next;
    std::size_t count;
    ~StopHelpers() {
      {
        const std::lock_guard lock(mutex);
        next = count;
      }
      room.notify_all();
    }
  } stop{mutex, room, next, count};

  for (std::size_t i = 0; i < count; ++i) {
    std::optional<Result> result;
    {
      std::unique_lock lock(mutex);
      while (!slots[i % window]) {
        if (mayStart()) {
          make(lock, next++);
        } else {
          finished.wait(lock);
        }
      }
      result.swap(slots[i % window]);
      ++delivered;
    }
    room.notify_all();
    deliver(std::move(*result));
  }
}

}  // namespace korval
