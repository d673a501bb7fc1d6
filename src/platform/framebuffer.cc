/*
 * Holds a width x height grid of palette indices, row-major and all 0 at first, with a palette cut
 * from the standard one by the colour count. Pixel and SetPixel share one bounds check and the
 * index y * width + x, so drawing off-screen does nothing and reading there gives 0.
 */
#include "platform/framebuffer.h"

namespace korval {

const std::array<Rgb, 16>& StandardPalette() {
  static const std::array<Rgb, 16> palette = {{
      {0x00, 0x00, 0x00},
      {0x00, 0x00, 0xAA},
      {0x00, 0xAA, 0x00},
      {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00},
      {0xAA, 0x00, 0xAA},
      {0xAA, 0x55, 0x00},
      {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55},
      {0x55, 0x55, 0xFF},
      {0x55, 0xFF, 0x55},
      {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF},
      {0xFF, 0xFF, 0x55},
      {0xFF, 0xFF, 0xFF},
  }};
  return palette;
}

Framebuffer::Framebuffer(int width, int height, int colors)
    : width_(width),
      height_(height),
      colors_(colors),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {
  // Two or fewer colours get black and white; otherwise the first colours entries, capped at 16,
  // e.g. 4 colours take entries 0 to 3, so the palette always holds at least two entries.
  if (colors_ <= 2) {
    palette_ = {StandardPalette()[0], StandardPalette()[15]};
  } else {
    palette_.assign(StandardPalette().begin(),
                    StandardPalette().begin() + (colors_ < 16 ? colors_ : 16));
  }
}

std::uint8_t Framebuffer::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void Framebuffer::SetPixel(int x, int y, std::uint8_t color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
          static_cast<std::size_t>(x)] = color;
}

void Framebuffer::Fill(std::uint8_t color) {
  pixels_.assign(pixels_.size(), color);
}

void Framebuffer::SetBackgroundColor(int color) {
  // Masking with 15 keeps the lookup inside the table, e.g. colour 17 shows standard colour 1.
  palette_[0] = StandardPalette()[static_cast<std::size_t>(color & 15)];
}

Rgb Framebuffer::ColorOf(std::uint8_t index) const {
  // An index past the palette shows its last entry, e.g. index 5 on a two-colour screen shows
  // white.
  return index < palette_.size() ? palette_[index] : palette_.back();
}

}  // namespace korval
