#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>

#include "support/child_process.h"

namespace korval {

// AddressSanitizer reserves terabytes of address space at start, so that no limit on it can
// hold: under it the tests run without one.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceCanBeLimited = false;
#else
inline constexpr bool kAddressSpaceCanBeLimited = true;
#endif

// The address space the process uses now, in bytes.
inline std::size_t AddressSpaceInUse() {
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `check` in a child process whose address space may grow by at most `headroom` bytes
// (RLIMIT_AS, where it can be limited), so that an allocation beyond fails there; true when
// `check` returned true.
template <class Check>
bool PassesInLimitedChild(std::size_t headroom, Check check) {
  const ChildOutcome outcome = InChildProcess([&]() -> std::string {
    const rlim_t most = AddressSpaceInUse() + headroom;
    const rlimit limit{most, most};
    if (kAddressSpaceCanBeLimited && ::setrlimit(RLIMIT_AS, &limit) != 0) return "no limit";
    return check() ? "passed" : "failed";
  });
  return outcome.exitCode == 0 && outcome.text == "passed";
}

}  // namespace korval
