#pragma once

#include <string>
#include <string_view>

namespace korval {

// The file of graph number `number` (from 1) for a KORVAL_GRAPH_PNG setting: each "%d" in it
// becomes the number; other text, "%" included, stays as it is.
std::string NumberedGraphPath(std::string_view pattern, int number);

}  // namespace korval
