#pragma once

#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

namespace korval {

// A picture of palette indices with the colours they show: what a presenter puts in front of a
// person. Index 0 is the background.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row-major, width x height
  std::vector<Rgb> palette;

  std::uint8_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  Rgb ColorAt(int x, int y) const { return palette[At(x, y)]; }
};

IndexedPicture PictureOf(const Framebuffer& framebuffer);

// The picture resampled to width x height. Each target pixel covers a block of source pixels;
// it takes the commonest lit (non-background) colour of its block, and the background only when
// the whole block is background, so that lines one pixel wide survive any reduction. Enlarging
// repeats pixels.
IndexedPicture ScaleKeepingLitPixels(const IndexedPicture& picture, int width, int height);

struct PixelSize {
  int width;
  int height;
};

// The largest area of whole units within maxWidth x maxHeight that shows a picture at
// `displayAspect` (width over height, as the screen showed it), when one unit is `unitAspect`
// times as wide as it is high. At least one unit each way.
PixelSize FitDisplayAspect(int maxWidth, int maxHeight, double unitAspect, double displayAspect);

// Every adapter's screen filled a 4:3 monitor, whatever its number of pixels.
inline constexpr double kScreenDisplayAspect = 4.0 / 3.0;

}  // namespace korval
