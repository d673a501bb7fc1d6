/*
 * Thin wrappers over the C library and kernel: reading an environment variable, counting usable
 * processors, capping malloc arenas and comparing names regardless of ASCII case.
 */
#include "platform/environment.h"

#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace korval {

std::string EnvironmentSetting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

int ProcessorCount() {
  // The processors the process is allowed (taskset, a container's cpuset), else those online.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // When the affinity query fails, the online count is used instead; both results are raised to at
  // least 1, since sysconf gives -1 on failure.
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
    return std::max(1, CPU_COUNT(&allowed));
  return static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

void UseOneHeapForAllThreads() {
  ::mallopt(M_ARENA_MAX, 1);
}

bool NamesInAnyCase(std::string_view value, std::string_view name) {
  // Only A to Z are folded, so any other byte must match exactly; the size check comes first so
  // std::equal never reads past name.
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return value.size() == name.size() &&
         std::equal(value.begin(), value.end(), name.begin(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace korval
