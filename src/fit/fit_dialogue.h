#pragma once

#include "shell/session.h"

namespace korval {

// Main menu choice 4: fit the current data set to a functional form, report, offer a graph.
void RunFitDialogue(Session& session);

}  // namespace korval
