#pragma once

#include "platform/framebuffer.h"
#include "platform/presenter_choice.h"
#include "platform/terminal.h"

namespace korval {

// Shows a finished picture to a person until a key is pressed, and returns that key: as a sixel
// image, in a desktop window or as half-block cells (ChoosePresenter), filling the terminal in
// the picture's background colour, drawn again when the terminal changes size. A key in the
// terminal or in the window ends it. The terminal is left cleared; the caller puts its text
// screen back.
int PresentPicture(Terminal& terminal, const Framebuffer& picture,
                   const PresenterEnvironment& environment, const PresenterLibraries& libraries);

}  // namespace korval
