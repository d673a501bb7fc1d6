/*
 * Turns an indexed picture into sixel text with libsixel. The picture's own palette goes to the
 * dither object and the pixels go in as palette indexes, so no colour is quantised. The encoder's
 * output is gathered into a string through a callback. Without KORVAL_HAVE_SIXEL it yields
 * nothing.
 */
#include "platform/sixel_encoder.h"

#if KORVAL_HAVE_SIXEL
#include <sixel.h>
#endif

namespace korval {

#if KORVAL_HAVE_SIXEL
namespace {

// libsixel's write callback: target is the string given to sixel_output_new, and returning 0
// reports success.
int AppendOutput(char* data, int size, void* target) {
  static_cast<std::string*>(target)->append(data, static_cast<std::size_t>(size));
  return 0;
}

}  // namespace

std::optional<std::string> EncodeSixel(const IndexedPicture& picture) {
  if (picture.width <= 0 || picture.height <= 0 || picture.palette.empty()) return std::nullopt;
  std::string encoded;
  sixel_output_t* output = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, AppendOutput, &encoded, nullptr))) {
    return std::nullopt;
  }
  sixel_dither_t* dither = nullptr;
  const int colors = static_cast<int>(picture.palette.size());
  if (SIXEL_FAILED(sixel_dither_new(&dither, colors, nullptr))) {
    sixel_output_unref(output);
    return std::nullopt;
  }
  std::vector<unsigned char> palette;
  for (const Rgb& color : picture.palette) {
    palette.insert(palette.end(), {color.red, color.green, color.blue});
  }
  sixel_dither_set_palette(dither, palette.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  // The encoder takes the pixels by non-const pointer but does not change them.
  std::vector<unsigned char> pixels(picture.pixels.begin(), picture.pixels.end());
  const SIXELSTATUS status =
      sixel_encode(pixels.data(), picture.width, picture.height, 8, dither, output);
  // Both objects are released before the status is checked, so the failure path frees them too.
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  if (SIXEL_FAILED(status)) return std::nullopt;
  return encoded;
}

#else

std::optional<std::string> EncodeSixel(const IndexedPicture&) {
  return std::nullopt;
}

#endif

}  // namespace korval
