#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/half_block_renderer.h"

namespace korval {

// How a finished graph is shown to a person.
enum class PresenterKind {
  kKitty,       // an image of the kitty graphics protocol in the terminal itself
  kIterm,       // an inline image of iTerm2's protocol in the terminal itself
  kSixel,       // a sixel image in the terminal itself
  kWindow,      // a window on the desktop (SDL2)
  kCells,       // characters: text as text, lines as box drawing, the curve in Braille dots
  kHalfBlocks,  // Unicode half-block cells, the pixels scaled to the terminal
};

// A presenter by the name KORVAL_PRESENTER gives it.
struct NamedPresenter {
  std::string_view name;
  PresenterKind kind;
};
inline constexpr std::array<NamedPresenter, 6> kPresenterNames = {{
    {"sixel", PresenterKind::kSixel},
    {"kitty", PresenterKind::kKitty},
    {"iterm", PresenterKind::kIterm},
    {"window", PresenterKind::kWindow},
    {"cells", PresenterKind::kCells},
    {"blocks", PresenterKind::kHalfBlocks},
}};

// What a KORVAL_PRESENTER setting asks for, in any case.
struct PresenterSetting {
  bool known = true;                    // false: a name of none of the presenters
  std::optional<PresenterKind> forced;  // nullopt: chosen by the terminal (an empty setting)
};
PresenterSetting PresenterForSetting(std::string_view setting);

// The names for a message: "sixel, kitty, iterm, window, cells or blocks".
std::string PresenterNameList();

// What the choice depends on in the process's environment.
struct PresenterEnvironment {
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string colorTerm;       // COLORTERM
  std::string term;            // TERM
  std::string termProgram;     // TERM_PROGRAM
  std::string lcTerminal;      // LC_TERMINAL (iTerm2 sets it, and ssh passes LC_* on)
  std::string presenter;       // KORVAL_PRESENTER
  bool noColor = false;        // NO_COLOR set to anything but an empty value

  static PresenterEnvironment FromProcess();
};

// Which ways of showing a picture this build carries.
struct PresenterLibraries {
  bool sixel = false;
  bool window = false;

  static PresenterLibraries Built();
};

// What the terminal answered about pictures.
struct TerminalReplies {
  std::vector<int> deviceAttributes;  // its reply to CSI c
  bool kittyGraphics = false;         // it answered OK to the kitty graphics query
};

// The terminal's primary device attributes (its reply to CSI c: the device class, then its
// features, e.g. 62, 4, 22) list feature 4: sixel graphics.
bool ListsSixel(const std::vector<int>& deviceAttributes);

// iTerm2, or a terminal that takes its inline images (WezTerm, mintty), by TERM_PROGRAM or
// LC_TERMINAL; not inside tmux or screen, which pass no images on.
bool TakesItermImages(const PresenterEnvironment& environment);

// The kitty graphics query is worth asking: not on the Linux console, which would show it.
bool MayAskKittyGraphics(const PresenterEnvironment& environment);

// The presenter KORVAL_PRESENTER forces; one that this build cannot carry (sixel without
// libsixel, a window without SDL2) gives the cell picture. Otherwise, by the picture each gives:
// the terminal's own images first, exact pixels scaled by the terminal (kitty, then iTerm2's,
// then sixel, which the program scales itself), then a desktop window when a display is set and
// the build can open one, then the cell picture. A window that then cannot be opened on a real
// display (see IsDesktopVideoDriver) falls back to the cell picture too.
PresenterKind ChoosePresenter(const PresenterEnvironment& environment,
                              const TerminalReplies& replies, const PresenterLibraries& libraries);

// SDL's video driver shows windows a person can see and type into: x11 or wayland, not the
// invisible offscreen or dummy drivers.
bool IsDesktopVideoDriver(std::string_view driver);

// 24-bit colours when COLORTERM says the terminal takes them, else the 256-colour palette.
CellColors ChooseCellColors(const PresenterEnvironment& environment);

}  // namespace korval
