/*
 * Every character gets the same static eight-row glyph, valid as long as the program runs.
 */
#include "platform/device_font.h"

namespace korval {

const std::array<std::uint8_t, 8>& DeviceFontGlyph(char32_t) {
  static const std::array<std::uint8_t, 8> box = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};
  return box;
}

}  // namespace korval
