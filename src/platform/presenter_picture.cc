/*
 * Turns a framebuffer into palette indices and scales them for a presenter without losing thin lit
 * lines. It also sizes an area of pixels or character cells so that the picture keeps the screen's
 * 4:3 shape.
 */
#include "platform/presenter_picture.h"

#include <algorithm>
#include <cmath>

namespace korval {
namespace {

// The source range [first, last) that target position `index` of `target` covers.
void SourceSpan(int index, int target, int source, int& first, int& last) {
  // The products are taken in long long so that large sizes cannot overflow. For a target of 3
  // over a source of 10, positions cover [0,3), [3,6) and [6,10). For a target of 4 over 2, each
  // source pixel is covered twice.
  first = static_cast<int>(static_cast<long long>(index) * source / target);
  last = static_cast<int>(static_cast<long long>(index + 1) * source / target);
  if (last <= first) last = first + 1;
}

}  // namespace

IndexedPicture PictureOf(const Framebuffer& framebuffer) {
  return {framebuffer.width(), framebuffer.height(), framebuffer.pixels(), framebuffer.palette()};
}

IndexedPicture ScaleKeepingLitPixels(const IndexedPicture& picture, int width, int height) {
  IndexedPicture scaled{width, height, {}, picture.palette};
  scaled.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // At least 256 entries, so any byte index is in range even when the palette is shorter.
  std::vector<int> counts(std::max<std::size_t>(picture.palette.size(), 256), 0);
  std::vector<std::uint8_t> seen;
  for (int ty = 0; ty < height; ++ty) {
    int y0 = 0;
    int y1 = 0;
    SourceSpan(ty, height, picture.height, y0, y1);
    for (int tx = 0; tx < width; ++tx) {
      int x0 = 0;
      int x1 = 0;
      SourceSpan(tx, width, picture.width, x0, x1);
      seen.clear();
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const std::uint8_t index = picture.At(x, y);
          if (index == 0) continue;
          // Only indices recorded in `seen` are reset after each block, so all counts are zero
          // again at the next block's start.
          if (counts[index]++ == 0) seen.push_back(index);
        }
      }
      std::uint8_t chosen = 0;
      int best = 0;
      for (const std::uint8_t index : seen) {
        // Ties go to the lower index.
        if (counts[index] > best || (counts[index] == best && index < chosen)) {
          best = counts[index];
          chosen = index;
        }
        counts[index] = 0;
      }
      scaled.pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(tx)] = chosen;
    }
  }
  return scaled;
}

PixelSize FitDisplayAspect(int maxWidth, int maxHeight, double unitAspect, double displayAspect) {
  int height = maxHeight;
  // The full height is tried first. With 80 x 25 cells at aspect 0.5, the width is round(25 × 4/3
  // / 0.5) = 67, which fits. With a maximum width of 40, the height becomes round(40 × 0.5 /
  // (4/3)) = 15.
  int width = static_cast<int>(std::lround(height * displayAspect / unitAspect));
  if (width > maxWidth) {
    width = maxWidth;
    height = static_cast<int>(std::lround(width * unitAspect / displayAspect));
  }
  return {std::max(width, 1), std::max(std::min(height, maxHeight), 1)};
}

}  // namespace korval
