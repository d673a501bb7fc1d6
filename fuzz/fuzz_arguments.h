#pragma once

#include <string_view>
#include <vector>

// A fuzzed command line: the arguments are the input's NUL-separated pieces.
inline std::vector<std::string_view> SplitArguments(std::string_view bytes) {
  std::vector<std::string_view> arguments;
  if (bytes.empty()) return arguments;
  for (;;) {
    const std::size_t end = bytes.find('\0');
    arguments.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) return arguments;
    bytes.remove_prefix(end + 1);
  }
}
