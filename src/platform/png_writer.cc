#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_replacement.h"

namespace korval {
namespace {

// What libpng needs, prepared beforehand: between setjmp and a longjmp out of libpng only
// plain data may live, so no destructor is skipped.
struct PngJob {
  std::string* bytes;
  png_uint_32 width;
  png_uint_32 height;
  int bitDepth;
  const png_color* palette;
  int paletteSize;
  png_bytep* rows;
  char message[200];
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  job->bytes->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

bool RunPngJob(PngJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(job.message, sizeof job.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    if (info == nullptr) std::snprintf(job.message, sizeof job.message, "out of memory");
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &job, AppendPngBytes, FlushNothing);
  png_set_IHDR(png, info, job.width, job.height, job.bitDepth, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, job.palette, job.paletteSize);
  png_write_info(png, info);
  png_write_image(png, job.rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

int BitDepthFor(std::size_t colors) {
  if (colors <= 2) return 1;
  if (colors <= 4) return 2;
  if (colors <= 16) return 4;
  return 8;
}

}  // namespace

void WritePng(const Framebuffer& picture, const std::filesystem::path& path) {
  const std::vector<Rgb>& colors = picture.palette();
  if (picture.width() <= 0 || picture.height() <= 0 || colors.empty() || colors.size() > 256) {
    throw PngWriteError("cannot write " + path.string() + ": the picture is empty");
  }
  std::vector<png_color> palette;
  for (const Rgb& c : colors) palette.push_back({c.red, c.green, c.blue});
  const int bitDepth = BitDepthFor(colors.size());
  const int perByte = 8 / bitDepth;
  const auto width = static_cast<std::size_t>(picture.width());
  const auto height = static_cast<std::size_t>(picture.height());
  const std::size_t rowBytes =
      (width + static_cast<std::size_t>(perByte) - 1) / static_cast<std::size_t>(perByte);
  const auto last = static_cast<std::uint8_t>(colors.size() - 1);

  // Pixels packed leftmost first into the high bits of each byte (without a division per
  // pixel: packing was half the time of writing a graph).
  std::vector<png_byte> packed(rowBytes * height, 0);
  std::vector<png_bytep> rows(height);
  const std::uint8_t* pixel = picture.pixels().data();
  for (std::size_t y = 0; y < height; ++y) {
    png_bytep byte = packed.data() + y * rowBytes;
    rows[y] = byte;
    int shift = 8 - bitDepth;
    for (std::size_t x = 0; x < width; ++x, ++pixel) {
      // An index beyond the palette shows as its last colour, as ColorOf does.
      const std::uint8_t index = *pixel > last ? last : *pixel;
      *byte |= static_cast<png_byte>(index << shift);
      shift -= bitDepth;
      if (shift < 0) {
        shift = 8 - bitDepth;
        ++byte;
      }
    }
  }

  // The picture is made whole in memory, then saved as data files are: an existing PNG is
  // replaced only by a complete one.
  std::string bytes;
  PngJob job{&bytes,
             static_cast<png_uint_32>(width),
             static_cast<png_uint_32>(height),
             bitDepth,
             palette.data(),
             static_cast<int>(palette.size()),
             rows.data(),
             {}};
  if (!RunPngJob(job)) throw PngWriteError("cannot write " + path.string() + ": " + job.message);
  if (const auto failure = ReplaceFileContents(path.string(), bytes)) {
    throw PngWriteError("cannot create " + path.string() + ": " + *failure);
  }
}

}  // namespace korval
