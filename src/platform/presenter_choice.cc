#include "platform/presenter_choice.h"

#include "platform/environment.h"

namespace korval {
PresenterEnvironment PresenterEnvironment::FromProcess() {
  return {EnvironmentSetting("DISPLAY"), EnvironmentSetting("WAYLAND_DISPLAY"),
          EnvironmentSetting("COLORTERM")};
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
  for (std::size_t i = 1; i < deviceAttributes.size(); ++i) {
    if (deviceAttributes[i] == 4) return true;
  }
  return false;
}

PresenterKind ChoosePresenter(const PresenterEnvironment& environment,
                              const std::vector<int>& deviceAttributes,
                              const PresenterLibraries& libraries) {
  if (libraries.sixel && ListsSixel(deviceAttributes)) return PresenterKind::kSixel;
  const bool display = !environment.display.empty() || !environment.waylandDisplay.empty();
  if (libraries.window && display) return PresenterKind::kWindow;
  return PresenterKind::kHalfBlocks;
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
