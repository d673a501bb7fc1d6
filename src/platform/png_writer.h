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
// for two colours, 2 for four, 4 for sixteen, 8 for more. An existing file is replaced. On
// failure throws PngWriteError and leaves no partial regular file behind.
void WritePng(const Framebuffer& picture, const std::filesystem::path& path);

}  // namespace korval
