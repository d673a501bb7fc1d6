/*
 * Maps adapter names to driver and mode pairs, and driver and mode pairs to screen sizes. Names
 * are looked up in kGraphAdapters, and settings add two cases: an empty setting means VGA and
 * "none" means no adapter. DetectAdapter turns any unknown name into the no-adapter pair, so
 * callers always get a value. ScreenFor then gives the Framebuffer size for that pair.
 */
#include "platform/graphics_adapter.h"

#include "platform/environment.h"

namespace korval {

std::optional<GraphicsAdapter> GraphAdapterNamed(std::string_view name) {
  for (const NamedAdapter& named : kGraphAdapters) {
    // Entries are tried in table order, and the first name that NamesInAnyCase accepts wins.
    if (NamesInAnyCase(named.name, name)) return named.adapter;
  }
  return std::nullopt;
}

std::optional<GraphicsAdapter> AdapterForSetting(std::string_view setting) {
  if (setting.empty()) return GraphAdapterNamed("vga");
  // Mode 0 with kNoAdapterDriver fails IsGraphDriver, so DeviceOpen later reports no adapter.
  if (NamesInAnyCase(setting, kNoAdapterName)) return GraphicsAdapter{kNoAdapterDriver, 0};
  return GraphAdapterNamed(setting);
}

std::string AdapterNameList(bool withNone) {
  std::string list;
  const std::size_t count = kGraphAdapters.size() + (withNone ? 1 : 0);
  for (std::size_t i = 0; i < count; ++i) {
    // With withNone, count is 7 and " or " goes only before index 6, which gives "…, att, pc3270
    // or none"; without it, " or " goes before pc3270.
    if (i > 0) list += i + 1 == count ? " or " : ", ";
    // Only index 6, which exists when withNone is set, falls past the table and takes the "none"
    // name.
    list += i < kGraphAdapters.size() ? kGraphAdapters[i].name : kNoAdapterName;
  }
  return list;
}

GraphicsAdapter DetectAdapter(std::string_view setting) {
  return AdapterForSetting(setting).value_or(GraphicsAdapter{kNoAdapterDriver, 0});
}

ScreenGeometry ScreenFor(GraphicsAdapter adapter) {
  switch (adapter.driver) {
    case kCgaDriver:
      // Any CGA mode other than kCgaHighMode gets the 320 x 200 four-colour screen.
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
      // VGA modes other than 0 and 1, including out-of-range ones, get 640 x 480.
      return {640, 480, 16};
    default:
      // This also covers kNoAdapterDriver, so a device built for no adapter still has a 640 x 480
      // picture.
      return {640, 480, 16};
  }
}

}  // namespace korval
