#pragma once

#include <string>
#include <string_view>

namespace korval {

// The value of an environment variable, empty when it is not set.
std::string EnvironmentSetting(const char* name);

// Whether a setting's value names `name`, in any case of ASCII letters.
bool NamesInAnyCase(std::string_view value, std::string_view name);

}  // namespace korval
