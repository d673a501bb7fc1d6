#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/picture_record.h"

namespace korval {

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;

  bool operator==(const Rgb&) const = default;
};

// The standard 16-colour palette of the text and graphics screens (0 black, 1 blue, ...
// 14 yellow, 15 white).
const std::array<Rgb, 16>& StandardPalette();

// A raster screen of palette indices, the surface every graph is drawn on. Pixels outside the
// screen are ignored. The palette maps indices to colours: 16-colour screens use the standard
// palette, two-colour screens black and white; setting the background colour changes what
// index 0 shows. Beside its pixels it keeps the record of what was drawn on it (texts, lines,
// marks), which whoever draws fills in.
class Framebuffer {
 public:
  Framebuffer(int width, int height, int colors);

  int width() const { return width_; }
  int height() const { return height_; }
  int colors() const { return colors_; }

  std::uint8_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint8_t color);
  void Fill(std::uint8_t color);

  // Index 0 shows standard colour `color` from now on.
  void SetBackgroundColor(int color);
  const std::vector<Rgb>& palette() const { return palette_; }
  Rgb ColorOf(std::uint8_t index) const;

  // Row-major indices, width x height.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  const PictureRecord& record() const { return record_; }
  PictureRecord& record() { return record_; }

 private:
  int width_;
  int height_;
  int colors_;
  std::vector<std::uint8_t> pixels_;
  std::vector<Rgb> palette_;
  PictureRecord record_;
};

}  // namespace korval
