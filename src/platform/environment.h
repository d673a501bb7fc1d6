#pragma once

#include <string>

namespace korval {

// The value of an environment variable, empty when it is not set.
std::string EnvironmentSetting(const char* name);

}  // namespace korval
