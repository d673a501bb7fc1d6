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
// for two colours, 2 for four, 4 for sixteen, 8 for more. The file is saved as
// ReplaceFileContents saves: an existing file is replaced only by the complete picture. On
// failure throws PngWriteError, and the file at `path` is as it was.
void WritePng(const Framebuffer& picture, const std::filesystem::path& path);

}  // namespace korval
