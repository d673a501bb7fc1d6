#pragma once

#include <cstdint>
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

// The adapter "found": VGA unless `name` (the KORVAL_ADAPTER setting) names another one:
// cga, ega, vga, hercules, att, pc3270, or none for no adapter at all. Unknown names count as
// none, so that a mistyped setting never pretends to draw.
GraphicsAdapter DetectAdapter(std::string_view name);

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
