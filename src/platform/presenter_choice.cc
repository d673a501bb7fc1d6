#include "platform/presenter_choice.h"

#include <cstdlib>

namespace korval {
namespace {

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

PresenterEnvironment PresenterEnvironment::FromProcess() {
  return {Setting("DISPLAY"), Setting("WAYLAND_DISPLAY"), Setting("COLORTERM")};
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

bool ReplyListsSixel(std::string_view deviceAttributes) {
  // The parameters stand between "CSI ?" (or "CSI") and the final "c".
  const std::size_t open = deviceAttributes.find('[');
  if (open == std::string_view::npos) return false;
  std::size_t start = open + 1;
  if (start < deviceAttributes.size() && deviceAttributes[start] == '?') ++start;
  const std::size_t end = deviceAttributes.find('c', start);
  if (end == std::string_view::npos) return false;
  std::string_view parameters = deviceAttributes.substr(start, end - start);
  while (!parameters.empty()) {
    const std::size_t semicolon = parameters.find(';');
    if (parameters.substr(0, semicolon) == "4") return true;
    if (semicolon == std::string_view::npos) break;
    parameters.remove_prefix(semicolon + 1);
  }
  return false;
}

PresenterKind ChoosePresenter(const PresenterEnvironment& environment,
                              std::string_view deviceAttributes,
                              const PresenterLibraries& libraries) {
  if (libraries.sixel && ReplyListsSixel(deviceAttributes)) return PresenterKind::kSixel;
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
