#pragma once

#include "platform/framebuffer.h"
#include "platform/presenter_choice.h"
#include "platform/terminal.h"

namespace korval {

// Shows a finished picture to a person until a key is pressed, and returns that key: as an
// image of the terminal (kitty graphics, iTerm2's inline images, sixel), in a desktop window, as
// the cell picture drawn with characters or as half-block cells (ChoosePresenter; the terminal
// is asked what it takes only when KORVAL_PRESENTER leaves the choice to it), filling the
// terminal in the picture's background colour, drawn again when the terminal changes size. A
// key in the terminal or in the window ends it; a kitty image is then deleted. The terminal is
// left cleared; the caller puts its text screen back.
int PresentPicture(Terminal& terminal, const Framebuffer& picture,
                   const PresenterEnvironment& environment, const PresenterLibraries& libraries);

}  // namespace korval
