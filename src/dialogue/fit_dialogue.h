#pragma once

#include <array>
#include <string_view>

#include "dialogue/session.h"

namespace korval {

// Main menu choice 4: fit the current data set to a functional form, report, offer a graph.
// The data set is never changed. A fit the data cannot have (too few points, a point outside
// the form's domain, a singular normal matrix, a number too large) is explained, a key is
// awaited and the dialogue returns to the main menu.
void RunFitDialogue(Session& session);

// The refusal of a polynomial degree that needs more points than the data set has (the degree
// must be at most count - 1); korval-fit gives the same text.
inline constexpr std::array<std::string_view, 3> kDegreeTooLargeMessage = {
    "YOUR CHOICE FOR THE MAXIMUM POWER OF X IN THE POLYNOMIAL IS TOO LARGE FOR",
    "THE NUMBER OF POINTS IN YOUR DATA SET.  REDUCE IT TO AT LEAST ONE LESS THAN",
    "THE NUMBER OF POINTS IN YOUR DATA SET."};

}  // namespace korval
