#pragma once

#include <string>
#include <string_view>

namespace korval {

// The value of an environment variable, empty when it is not set.
std::string EnvironmentSetting(const char* name);

// The number of processors this process may run on (at least 1).
int ProcessorCount();

// Lets every thread allocate from the one heap of the process. The C library otherwise gives
// each new thread a heap of its own, reserving 64 MB of address space for it, and under an
// address-space limit (ulimit -v) retries that reservation at nearly every allocation.
void UseOneHeapForAllThreads();

// Whether a setting's value names `name`, in any case of ASCII letters.
bool NamesInAnyCase(std::string_view value, std::string_view name);

}  // namespace korval
