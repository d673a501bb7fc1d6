#include "platform/environment.h"

#include <cstdlib>

namespace korval {

std::string EnvironmentSetting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace korval
