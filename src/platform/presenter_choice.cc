/*
 * Turns the process's environment, the terminal's replies and the libraries of the build into the
 * way a picture is shown. A KORVAL_PRESENTER name, matched in any case against kPresenterNames,
 * overrides everything else. It is demoted to the cell picture only when the build lacks its
 * library. Without one, the terminal's own image protocols are tried first, then a desktop window,
 * then the cell picture. The colours for cell and half-block output are chosen separately from
 * COLORTERM.
 */
#include "platform/presenter_choice.h"

#include "platform/environment.h"

namespace korval {

// An empty setting keeps the defaults (known, nothing forced). An unmatched name is marked unknown
// and forces nothing, so ChoosePresenter then decides as if the setting were empty.
PresenterSetting PresenterForSetting(std::string_view setting) {
  if (setting.empty()) return {};
  for (const NamedPresenter& named : kPresenterNames) {
    if (NamesInAnyCase(named.name, setting)) return {true, named.kind};
  }
  return {false, std::nullopt};
}

std::string PresenterNameList() {
  std::string list;
  for (std::size_t i = 0; i < kPresenterNames.size(); ++i) {
    // Six names give ", " before the second to fifth and " or " before the last; a single name
    // gets no separator.
    if (i > 0) list += i + 1 == kPresenterNames.size() ? " or " : ", ";
    list += kPresenterNames[i].name;
  }
  return list;
}

PresenterEnvironment PresenterEnvironment::FromProcess() {
  PresenterEnvironment environment;
  environment.display = EnvironmentSetting("DISPLAY");
  environment.waylandDisplay = EnvironmentSetting("WAYLAND_DISPLAY");
  environment.colorTerm = EnvironmentSetting("COLORTERM");
  environment.term = EnvironmentSetting("TERM");
  environment.termProgram = EnvironmentSetting("TERM_PROGRAM");
  environment.lcTerminal = EnvironmentSetting("LC_TERMINAL");
  environment.presenter = EnvironmentSetting("KORVAL_PRESENTER");
  // Any non-empty value counts, even "0".
  environment.noColor = !EnvironmentSetting("NO_COLOR").empty();
  return environment;
}

PresenterLibraries PresenterLibraries::Built() {
  PresenterLibraries libraries;
#if KORVAL_HAVE_SIXEL
  libraries.sixel = true;
#endif
#if KORVAL_HAVE_SDL2
  libraries.window = true;
#endif
  return libraries;
}

bool ListsSixel(const std::vector<int>& deviceAttributes) {
  // Index 0 is the device class and is skipped: the reply {62, 4, 22} lists sixel, while {4} alone
  // does not.
  for (std::size_t i = 1; i < deviceAttributes.size(); ++i) {
    if (deviceAttributes[i] == 4) return true;
  }
  return false;
}

bool TakesItermImages(const PresenterEnvironment& environment) {
  const std::string_view term = environment.term;
  // TERM is checked before the program names, so iTerm2 running tmux inside it still gives false.
  if (term.starts_with("screen") || term.starts_with("tmux")) return false;
  const std::string_view program = environment.termProgram;
  return program == "iTerm.app" || program == "WezTerm" || program == "mintty" ||
         environment.lcTerminal == "iTerm2";
}

bool MayAskKittyGraphics(const PresenterEnvironment& environment) {
  return environment.term != "linux";
}

PresenterKind ChoosePresenter(const PresenterEnvironment& environment,
                              const TerminalReplies& replies, const PresenterLibraries& libraries) {
  if (const std::optional<PresenterKind> forced =
          PresenterForSetting(environment.presenter).forced) {
    // A forced presenter the build cannot carry becomes the cell picture, not the next one in the
    // usual order.
    if (*forced == PresenterKind::kSixel && !libraries.sixel) return PresenterKind::kCells;
    if (*forced == PresenterKind::kWindow && !libraries.window) return PresenterKind::kCells;
    return *forced;
  }
  if (replies.kittyGraphics) return PresenterKind::kKitty;
  if (TakesItermImages(environment)) return PresenterKind::kIterm;
  if (libraries.sixel && ListsSixel(replies.deviceAttributes)) return PresenterKind::kSixel;
  // Either X11's or Wayland's display variable being set is enough.
  const bool display = !environment.display.empty() || !environment.waylandDisplay.empty();
  if (libraries.window && display) return PresenterKind::kWindow;
  return PresenterKind::kCells;
}

bool IsDesktopVideoDriver(std::string_view driver) {
  return driver == "x11" || driver == "wayland";
}

CellColors ChooseCellColors(const PresenterEnvironment& environment) {
  return environment.colorTerm == "truecolor" || environment.colorTerm == "24bit"
             ? CellColors::kTrueColor
             : CellColors::kPalette256;
}

}  // namespace korval
