#include "platform/graphics_adapter.h"

namespace korval {

GraphicsAdapter DetectAdapter(std::string_view name) {
  if (name.empty() || name == "vga") return {kVgaDriver, 2};
  if (name == "cga") return {kCgaDriver, kCgaHighMode};
  if (name == "ega") return {kEgaDriver, 1};
  if (name == "hercules") return {kHerculesDriver, 0};
  if (name == "att") return {kAtt400Driver, 5};
  if (name == "pc3270") return {kPc3270Driver, 0};
  return {kNoAdapterDriver, 0};
}

ScreenGeometry ScreenFor(GraphicsAdapter adapter) {
  switch (adapter.driver) {
    case kCgaDriver:
      return adapter.mode == kCgaHighMode ? ScreenGeometry{640, 200, 2}
                                          : ScreenGeometry{320, 200, 4};
    case kEgaDriver:
    case kEga64Driver:
      return adapter.mode == 0 ? ScreenGeometry{640, 200, 16} : ScreenGeometry{640, 350, 16};
    case kEgaMonoDriver:
      return {640, 350, 2};
    case kHerculesDriver:
      return {720, 348, 2};
    case kAtt400Driver:
      return adapter.mode == 5 ? ScreenGeometry{640, 400, 2} : ScreenGeometry{640, 200, 2};
    case kPc3270Driver:
      return {720, 350, 2};
    case kVgaDriver:
      if (adapter.mode == 0) return {640, 200, 16};
      if (adapter.mode == 1) return {640, 350, 16};
      return {640, 480, 16};
    default:
      return {640, 480, 16};
  }
}

}  // namespace korval
