#include "platform/environment.h"

#include <algorithm>
#include <cstdlib>

namespace korval {

std::string EnvironmentSetting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool NamesInAnyCase(std::string_view value, std::string_view name) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return value.size() == name.size() &&
         std::equal(value.begin(), value.end(), name.begin(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace korval
