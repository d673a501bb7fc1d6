// A fit allocates nothing: the global operator new of this test program counts its calls, and
// one fit of each kind runs between two readings of the count.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "fit/fit_run.h"
#include "support/forms.h"

namespace {

std::atomic<long> allocations{0};

void* CountedAllocation(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
  return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace korval {
namespace {

struct Case {
  const char* what;
  char form;
  int parameterCount;
  double (*y)(double x);
  double firstX = 0.5;  // X of point 1; the points 0.5 apart
};

TEST(FitAllocation, NoneDuringAFit) {
  const long probeStart = allocations.load();
  const auto probe = std::make_unique<int>(1);
  ASSERT_EQ(allocations.load() - probeStart, 1) << "the counting operator new is not in use";
  const Case cases[] = {
      {"form B, 6 coefficients", 'B', 6, [](double x) { return 1 + x - 0.01 * x * x; }},
      {"form F (transforms)", 'F', 3, [](double x) { return 2 + std::sin(x); }},
      {"form C, converging", 'C', 2, [](double x) { return 3 * std::exp(0.01 * x) + 0.1; }},
      // Far from X = 0 the first solution is refined.
      {"form B, refined", 'B', 6, [](double x) { return 350 + 1.5 * x + std::sin(x); }, 1990},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataSet data;
    data.count = kMaxPoints;
    for (int i = 1; i <= kMaxPoints; ++i) {
      const auto at = static_cast<std::size_t>(i - 1);
      data.x[at] = c.firstX + 0.5 * (i - 1);
      data.y[at] = c.y(data.x[at]) + 0.01 * (i % 7);
      data.weight[at] = 1 + i % 3;
    }
    // The caller owns the result and the workspace; they exist before the count starts.
    auto result = std::make_unique<FitResult>();
    auto workspace = std::make_unique<FitWorkspace>();
    int told = 0;
    const auto progress = [&told](int) { ++told; };
    const long before = allocations.load();
    const FitStatus status =
        RunFit(data, FormOf(c.form), c.parameterCount, *result, *workspace, progress);
    const long after = allocations.load();
    EXPECT_EQ(status, FitStatus::kFitted);
    EXPECT_EQ(after - before, 0);
    if (c.firstX > 1000) {
      EXPECT_TRUE(workspace->refined);
    }
    if (c.form == 'C') {
      EXPECT_EQ(told, result->iterations);  // its progress was told
      EXPECT_GT(told, 0);
    }
  }
}

// The two early endings of the exponential iteration allocate nothing either.
TEST(FitAllocation, NoneWhenTheExponentialIterationEndsEarly) {
  DataSet zeroSlope;
  zeroSlope.count = 2;
  zeroSlope.x = {0, 1};
  zeroSlope.y = {1, 5};
  zeroSlope.weight = {1, 0};
  DataSet noConvergence;
  noConvergence.count = 3;
  noConvergence.x = {3, 3, 6};
  noConvergence.y = {12, 3, 4};
  noConvergence.weight = {1, 1, 1};
  for (const DataSet* data : {&zeroSlope, &noConvergence}) {
    auto result = std::make_unique<FitResult>();
    auto workspace = std::make_unique<FitWorkspace>();
    const long before = allocations.load();
    EXPECT_EQ(RunFit(*data, FormOf('C'), 2, *result, *workspace), FitStatus::kFitted);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_NE(result->iterationEnd, IterationEnd::kConverged);
  }
}

}  // namespace
}  // namespace korval
