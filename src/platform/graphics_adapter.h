#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korval {

// Driver codes of the graphics adapters the program knows.
enum GraphicsDriver : std::int16_t {
  kCgaDriver = 1,
  kEgaDriver = 3,
  kEga64Driver = 4,
  kEgaMonoDriver = 5,
  kHerculesDriver = 7,
  kAtt400Driver = 8,
  kVgaDriver = 9,
  kPc3270Driver = 10,
  kNoAdapterDriver = -2,
};

// Mode codes used by name in the program.
inline constexpr std::int16_t kCgaHighMode = 4;  // 640 x 200, two colours

struct GraphicsAdapter {
  std::int16_t driver = kNoAdapterDriver;
  std::int16_t mode = 0;
};

// A graph can be drawn with this driver code.
inline bool IsGraphDriver(int driver) {
  return driver >= 1 && driver <= 10;
}

// An adapter by the name that KORVAL_ADAPTER and korval-fit --adapter give it.
struct NamedAdapter {
  std::string_view name;
  GraphicsAdapter adapter;
};

// The adapters a graph can be drawn for, in the order they are listed to the user.
inline constexpr std::array<NamedAdapter, 6> kGraphAdapters = {{
    {"cga", {kCgaDriver, kCgaHighMode}},
    {"ega", {kEgaDriver, 1}},
    {"vga", {kVgaDriver, 2}},
    {"hercules", {kHerculesDriver, 0}},
    {"att", {kAtt400Driver, 5}},
    {"pc3270", {kPc3270Driver, 0}},
}};

// The KORVAL_ADAPTER name for no adapter at all (then no graph is offered).
inline constexpr std::string_view kNoAdapterName = "none";

// The graph adapter called `name`, in any case; nullopt for any other name.
std::optional<GraphicsAdapter> GraphAdapterNamed(std::string_view name);

// The adapter a KORVAL_ADAPTER setting names, in any case: a graph adapter, or none for no
// adapter; an empty setting means VGA. nullopt for any other name.
std::optional<GraphicsAdapter> AdapterForSetting(std::string_view setting);

// The names for a message: "cga, ega, vga, hercules, att or pc3270", with "none" last when
// `withNone`.
std::string AdapterNameList(bool withNone);

// The adapter "found": the one that `setting` (KORVAL_ADAPTER, checked at start-up) names;
// an unknown name counts as none, so that it never pretends to draw.
GraphicsAdapter DetectAdapter(std::string_view setting);

struct ScreenGeometry {
  int width;
  int height;
  int colors;
};

// The screen of a driver and mode: 640 x 480 x 16 for VGA's best mode, 640 x 200 x 2 for CGA
// mode 4, 640 x 350 x 16 for EGA, 720 x 348 x 2 for Hercules, 640 x 400 x 2 for AT&T, 720 x 350
// x 2 for the 3270 PC. Unknown codes get the VGA screen.
ScreenGeometry ScreenFor(GraphicsAdapter adapter);

}  // namespace korval
