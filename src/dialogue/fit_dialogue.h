#pragma once

#include "dialogue/session.h"

namespace korval {

// Main menu choice 4: fit the current data set to a functional form, report, offer a graph.
// The data set is never changed. A fit the data cannot have (too few points, a point outside
// the form's domain, a singular normal matrix, a number too large) is explained, a key is
// awaited and the dialogue returns to the main menu.
void RunFitDialogue(Session& session);

}  // namespace korval
