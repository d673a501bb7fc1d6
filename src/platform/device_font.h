#pragma once

#include <array>
#include <cstdint>

namespace korval {

// The graphics device's own 8 x 8 font for console text: eight rows, top first, bit 7 the
// leftmost dot. Characters 32..126 have glyphs; every other character shows as a small box.
const std::array<std::uint8_t, 8>& DeviceFontGlyph(char32_t ch);

}  // namespace korval
