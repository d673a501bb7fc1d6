#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/half_block_renderer.h"

namespace korval {

// How a finished graph is shown to a person.
enum class PresenterKind {
  kSixel,       // a sixel image in the terminal itself
  kWindow,      // a window on the desktop (SDL2)
  kHalfBlocks,  // Unicode half-block cells, scaled to the terminal
};

// What the choice depends on in the process's environment.
struct PresenterEnvironment {
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string colorTerm;       // COLORTERM

  static PresenterEnvironment FromProcess();
};

// Which ways of showing a picture this build carries.
struct PresenterLibraries {
  bool sixel = false;
  bool window = false;

  static PresenterLibraries Built();
};

// The terminal's primary device attributes (its reply to CSI c: the device class, then its
// features, e.g. 62, 4, 22) list feature 4: sixel graphics.
bool ListsSixel(const std::vector<int>& deviceAttributes);

// Sixel when the terminal says it can and the build can write it; else a window when a display
// is set and the build can open one; else half-block cells. A window that then cannot be opened
// on a real display (see IsDesktopVideoDriver) falls back to half-block cells.
PresenterKind ChoosePresenter(const PresenterEnvironment& environment,
                              const std::vector<int>& deviceAttributes,
                              const PresenterLibraries& libraries);

// SDL's video driver shows windows a person can see and type into: x11 or wayland, not the
// invisible offscreen or dummy drivers.
bool IsDesktopVideoDriver(std::string_view driver);

// 24-bit colours when COLORTERM says the terminal takes them, else the 256-colour palette.
CellColors ChooseCellColors(const PresenterEnvironment& environment);

}  // namespace korval
