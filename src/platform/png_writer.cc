#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "platform/file_replacement.h"

namespace korval {
namespace {

// What libpng needs, prepared beforehand: between setjmp and a longjmp out of libpng only
// plain data may live, so no destructor is skipped.
struct PngJob {
  std::FILE* file;
  png_uint_32 width;
  png_uint_32 height;
  int bitDepth;
  const png_color* palette;
  int paletteSize;
  png_bytep* rows;
  // The pHYs chunk's pixels per unit across and down; 0 for none.
  png_uint_32 pixelsPerUnitX;
  png_uint_32 pixelsPerUnitY;
  char message[200];
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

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
  png_init_io(png, job.file);
  png_set_IHDR(png, info, job.width, job.height, job.bitDepth, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, job.palette, job.paletteSize);
  if (job.pixelsPerUnitX != 0) {
    png_set_pHYs(png, info, job.pixelsPerUnitX, job.pixelsPerUnitY, PNG_RESOLUTION_UNKNOWN);
  }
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

// The pixels packed into PNG rows, with what libpng needs besides the file.
struct PackedPicture {
  std::vector<png_color> palette;
  std::vector<png_byte> packed;
  std::vector<png_bytep> rows;
  int bitDepth = 0;
  PixelAspect aspect{};
};

PackedPicture Pack(const Framebuffer& picture) {
  PackedPicture result;
  const std::vector<Rgb>& colors = picture.palette();
  std::vector<png_color>& palette = result.palette;
  for (const Rgb& c : colors) palette.push_back({c.red, c.green, c.blue});
  const int bitDepth = BitDepthFor(colors.size());
  result.bitDepth = bitDepth;
  result.aspect = ScreenPixelAspect(picture.width(), picture.height());
  const int perByte = 8 / bitDepth;
  const auto width = static_cast<std::size_t>(picture.width());
  const auto height = static_cast<std::size_t>(picture.height());
  const std::size_t rowBytes =
      (width + static_cast<std::size_t>(perByte) - 1) / static_cast<std::size_t>(perByte);
  const auto last = static_cast<std::uint8_t>(colors.size() - 1);

  // Pixels packed leftmost first into the high bits of each byte (without a division per
  // pixel: packing was half the time of writing a graph).
  std::vector<png_byte>& packed = result.packed;
  packed.assign(rowBytes * height, 0);
  std::vector<png_bytep>& rows = result.rows;
  rows.resize(height);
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
  return result;
}

PngJob JobFor(std::FILE* file, const Framebuffer& picture, PackedPicture& packed) {
  const bool square = packed.aspect.across == packed.aspect.down;
  return {file,
          static_cast<png_uint_32>(picture.width()),
          static_cast<png_uint_32>(picture.height()),
          packed.bitDepth,
          packed.palette.data(),
          static_cast<int>(packed.palette.size()),
          packed.rows.data(),
          square ? 0u : static_cast<png_uint_32>(packed.aspect.across),
          square ? 0u : static_cast<png_uint_32>(packed.aspect.down),
          {}};
}

bool Drawable(const Framebuffer& picture) {
  return picture.width() > 0 && picture.height() > 0 && !picture.palette().empty() &&
         picture.palette().size() <= 256;
}

// The PNG in memory; empty, with `message` set, when it cannot be made.
std::string Encode(const Framebuffer& picture, std::string& message) {
  PackedPicture packed = Pack(picture);
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = ::open_memstream(&buffer, &size);
  if (memory == nullptr) {
    message = "out of memory";
    return {};
  }
  PngJob job = JobFor(memory, picture, packed);
  const bool written = RunPngJob(job);
  std::fclose(memory);
  std::string bytes = written ? std::string(buffer, size) : std::string();
  std::free(buffer);
  if (!written) message = job.message;
  return bytes;
}

}  // namespace

PixelAspect ScreenPixelAspect(int width, int height) {
  // A pixel is (4 / width) wide and (3 / height) high: 3 * width pixels across a unit and
  // 4 * height down it.
  long long across = 3LL * width;
  long long down = 4LL * height;
  const long long common = std::gcd(across, down);
  if (common > 0) {
    across /= common;
    down /= common;
  }
  return {across, down};
}

std::string EncodePng(const Framebuffer& picture) {
  if (!Drawable(picture)) return {};
  std::string ignored;
  return Encode(picture, ignored);
}

void WritePng(const Framebuffer& picture, const std::filesystem::path& path) {
  if (!Drawable(picture)) {
    throw PngWriteError("cannot write " + path.string() + ": the picture is empty");
  }
  // The picture is made whole in memory, then saved as data files are: an existing file is
  // replaced only by a complete one.
  std::string message;
  const std::string bytes = Encode(picture, message);
  if (bytes.empty()) throw PngWriteError("cannot write " + path.string() + ": " + message);
  if (const auto failure = ReplaceFileContents(path.string(), bytes)) {
    throw PngWriteError("cannot create " + path.string() + ": " + *failure);
  }
}

}  // namespace korval
