#pragma once

#include <string_view>

namespace korval {

// Texts of the program's screens that the end-to-end tests wait for.
inline constexpr std::string_view kTitle = "PROGRAM KORVAL v. 1.5";
inline constexpr std::string_view kKeyPrompt = "Press any key to continue...";
inline constexpr std::string_view kSourceQuestion = "ENTER K OR F TO INDICATE YOUR CHOICE";
inline constexpr std::string_view kMenuPrompt = "ENTER 1, 2, 3, 4, 5, OR 6 TO INDICATE YOUR CHOICE";
// The upper half block, the cell of the half-block view of a graph.
inline constexpr std::string_view kHalfBlock = "\u2580";

}  // namespace korval
