#pragma once

#include <string>

namespace korval {

// The value of an environment variable, empty when it is not set.
std::string EnvironmentSetting(const char* name);

// The number of processors this process may run on (at least 1).
int ProcessorCount();

}  // namespace korval
