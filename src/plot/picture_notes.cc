// What the kit drew, noted in the device's picture record beside the pixels.
#include "plot/plot_kernel.h"

namespace korval {

void PlotKernel::NoteLine(int x1, int y1, int x2, int y2, std::uint8_t pattern) {
  if (!lineRole_) return;
  device_.Record().lines.push_back(
      {x1, y1, x2, y2, static_cast<std::uint8_t>(device_.DeviceGetColor()), pattern, *lineRole_});
}

void PlotKernel::NoteText(std::string text, std::string raised, int x, int y, int width, int height,
                          TextRole role, TextAnchor anchor) {
  device_.Record().texts.push_back({std::move(text), std::move(raised), x, y, width, height,
                                    static_cast<std::uint8_t>(device_.DeviceGetColor()), role,
                                    anchor});
}

void PlotKernel::NoteMark(int x, int y, Marker marker, int size) {
  if (marker == Marker::kNone) return;
  // Half the width of the symbol as DrawMarker draws it.
  int radius = size;
  switch (marker) {
    case Marker::kDiamond:
    case Marker::kY:
    case Marker::kCircle:
      radius = size + 1;
      break;
    case Marker::kDot:
      radius = 0;
      break;
    default:
      break;
  }
  // A circle's height is its width times the circle aspect; the other symbols are square in
  // pixels.
  const double radiusY = marker == Marker::kCircle ? radius * state_.circleAspect : radius;
  device_.Record().marks.push_back({x, y, static_cast<double>(radius), radiusY, marker,
                                    static_cast<std::uint8_t>(device_.DeviceGetColor())});
}

}  // namespace korval
