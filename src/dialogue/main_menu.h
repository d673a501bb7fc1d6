#pragma once

#include "dialogue/session.h"

namespace korval {

// The menu loop; returns when the user quits with 6 or Escape.
void RunMainMenu(Session& session);

}  // namespace korval
