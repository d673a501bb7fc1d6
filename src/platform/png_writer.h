#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/framebuffer.h"

namespace korval {

// A picture that could not be written as a PNG file; what() says why.
class PngWriteError : public std::runtime_error {
 public:
  explicit PngWriteError(const std::string& message) : std::runtime_error(message) {}
};

// Writes `picture` to `path` as a palette PNG with the framebuffer's palette: 1 bit per pixel
// for two colours, 2 for four, 4 for sixteen, 8 for more. A screen whose pixels are not square
// on its 4:3 monitor (every adapter's but VGA's 640 x 480) carries a pHYs chunk with their
// shape, so that viewers that heed it show the picture at 4:3. The file is saved as
// ReplaceFileContents saves: an existing file is replaced only by the complete picture. On
// failure throws PngWriteError, and the file at `path` is as it was.
void WritePng(const Framebuffer& picture, const std::filesystem::path& path);

// The same PNG in memory; empty when it cannot be made.
std::string EncodePng(const Framebuffer& picture);

// The shape of one pixel of a screen of width x height pixels filling a 4:3 monitor, as the
// pHYs chunk gives it: `across` pixels per unit across and `down` per unit down, in lowest
// terms (equal for square pixels).
struct PixelAspect {
  long long across;
  long long down;
};
PixelAspect ScreenPixelAspect(int width, int height);

}  // namespace korval
