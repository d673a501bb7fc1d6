#include "graph/graph_png.h"

namespace korval {

std::string NumberedGraphPath(std::string_view pattern, int number) {
  std::string path;
  const std::string digits = std::to_string(number);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
      path += digits;
      ++i;
    } else {
      path += pattern[i];
    }
  }
  return path;
}

}  // namespace korval
