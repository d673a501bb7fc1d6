#include "fit/fit_dialogue.h"

namespace korval {

// The fit dialogue is being built; until then choice 4 returns to the menu.
void RunFitDialogue(Session&) {}

}  // namespace korval
