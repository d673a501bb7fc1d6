// Palette PNG files of framebuffers, read back with libpng.
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

// Two draws from std::random_device make the name, so test runs at the same time are unlikely to
// collide. Only a path is returned: the caller writes the file and removes it.
std::filesystem::path TempPngPath() {
  std::random_device random;
  return std::filesystem::temp_directory_path() /
         ("korval_png_" + std::to_string(random()) + std::to_string(random()) + ".png");
}

// The file's IHDR bit depth and colour type (bytes 24 and 25 of a PNG file).
std::pair<int, int> HeaderDepthAndType(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // The buffer starts zeroed, so a missing or short file gives depth and type 0 and the comparison
  // fails instead of reading garbage. Bytes 24 and 25 sit after the 8-byte signature and the IHDR
  // length, type, width and height.
  char header[26] = {};
  file.read(header, sizeof header);
  return {static_cast<unsigned char>(header[24]), static_cast<unsigned char>(header[25])};
}

TEST(PngWriter, RoundTripPixelForPixel) {
  struct Case {
    int width, height, colors, bitDepth;
  };
  // Two colours need bit depth 1 and sixteen need depth 4. Widths 13 and 9 are not multiples of
  // the pixels per byte (8 and 2), so each row ends in a partly filled byte.
  const Case cases[] = {{13, 5, 2, 1}, {9, 4, 16, 4}, {640, 200, 2, 1}};
  for (const Case& c : cases) {
    Framebuffer picture(c.width, c.height, c.colors);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // (x * 7 + y * 3) % colors spreads every index over the picture. For example, x = 1, y = 1
        // with 16 colours gives 10.
        picture.SetPixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % c.colors));
      }
    }
    picture.SetBackgroundColor(1);  // index 0 shows blue
    const std::filesystem::path path = TempPngPath();
    WritePng(picture, path);
    EXPECT_EQ(HeaderDepthAndType(path), std::make_pair(c.bitDepth, PNG_COLOR_TYPE_PALETTE));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
    // Asking libpng for PNG_FORMAT_RGB expands the palette, so pixels compare as colours of 3
    // bytes each, row by row. The format must be set before PNG_IMAGE_SIZE on the next line, which
    // sizes the buffer from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
    ASSERT_EQ(static_cast<int>(image.width), c.width);
    ASSERT_EQ(static_cast<int>(image.height), c.height);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // For the 13 x 5 case, pixel (2, 1) starts at byte 3 * (1 * 13 + 2) = 45.
        const std::size_t at = 3 * static_cast<std::size_t>(y * c.width + x);
        // ColorOf goes through the framebuffer's palette, including the background set above, so
        // this checks the palette the file carries and not just the indices.
        const Rgb expected = picture.ColorOf(picture.Pixel(x, y));
        if (Rgb{rgb[at], rgb[at + 1], rgb[at + 2]} != expected) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << c.width << "x" << c.height;
    std::filesystem::remove(path);
  }
}

// The pixels per unit across and down of the file's pHYs chunk; nullopt without one.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PhysicalPixels(const std::string& png) {
  // The search takes the first "pHYs" bytes in the file. The chunk data follows its 4-byte type:
  // two 4-byte big-endian counts, then the unit byte at at + 12, which the size check requires to
  // exist.
  const std::size_t at = png.find("pHYs");
  if (at == std::string::npos || at + 13 > png.size()) return std::nullopt;
  // Reads four bytes big-endian: 00 00 00 0C gives 12.
  const auto word = [&](std::size_t from) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      value = (value << 8) | static_cast<unsigned char>(png[from + k]);
    }
    return value;
  };
  EXPECT_EQ(png[at + 12], 0) << "the unit is unknown: only the shape counts";
  return std::pair{word(at + 4), word(at + 8)};
}

TEST(PngWriter, NonSquarePixelsCarryTheirShape) {
  // A pixel of a W x H screen on a 4:3 monitor is 4/W wide and 3/H high: 3W across a unit for
  // 4H down it.
  struct Case {
    int width, height;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> perUnit;
  };
  // The expected counts are reduced by their common divisor. For 640 x 200: 3 * 640 = 1920 across
  // and 4 * 200 = 800 down, which divided by 160 gives 12:5. For 720 x 348: 2160:1392, divided by
  // 48, gives 45:29. For 640 x 480 the two are equal, so no pHYs chunk is expected.
  const Case cases[] = {
      {640, 480, std::nullopt},  // VGA: square
      {640, 200, std::pair{12u, 5u}},  {640, 350, std::pair{48u, 35u}},
      {720, 348, std::pair{45u, 29u}}, {640, 400, std::pair{6u, 5u}},
      {720, 350, std::pair{54u, 35u}},
  };
  for (const Case& c : cases) {
    const Framebuffer picture(c.width, c.height, 2);
    const std::filesystem::path path = TempPngPath();
    WritePng(picture, path);
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(PhysicalPixels(bytes), c.perUnit) << c.width << "x" << c.height;
    // The file holds exactly the bytes EncodePng returns, so WritePng adds nothing of its own.
    EXPECT_EQ(bytes, EncodePng(picture));
    std::filesystem::remove(path);
  }
}

TEST(PngWriter, FailureIsReportedAndLeavesNoFile) {
  const Framebuffer picture(4, 4, 2);
  // The random directory is never created, so creating graph.png inside it must fail.
  const std::filesystem::path missingDirectory = TempPngPath() / "graph.png";
  try {
    WritePng(picture, missingDirectory);
    ADD_FAILURE() << "no error";
  } catch (const PngWriteError& error) {
    EXPECT_NE(std::string(error.what()).find("graph.png"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(missingDirectory));
}

TEST(PngWriter, FileCutShortIsRemoved) {
  Framebuffer picture(64, 64, 16);
  for (int i = 0; i < 64 * 64; ++i) {
    // Multiplying by 2654435761 and keeping the top four bits of the 32-bit product scatters the
    // indices 0..15. This keeps the compressed data large, so writing it runs past the 200-byte
    // limit set below.
    picture.SetPixel(i % 64, i / 64,
                     static_cast<std::uint8_t>((static_cast<unsigned>(i) * 2654435761u) >> 28));
  }
  const std::filesystem::path path = TempPngPath();
  // Files of this process may not grow beyond 200 bytes for a moment: the write fails.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
  // process. The old handler is put back after the write.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so the hard limit stays and the process may raise the soft
  // limit back afterwards.
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool failed = false;
  try {
    WritePng(picture, path);
  } catch (const PngWriteError&) {
    failed = true;
  }
  // The limit and handler are restored before any check, so later tests and gtest's own output can
  // grow files again.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The picture is made whole before the file is touched: a picture that cannot be saved leaves
// the one before it at that path.
TEST(PngWriter, FailedWriteLeavesThePreviousPicture) {
  TempFolder folder;
  const std::string path = folder.Path("keep.png");
  WritePng(Framebuffer(4, 4, 2), path);
  const std::string previous = TempFolder::Read(path);
  Framebuffer noisy(64, 64, 16);
  for (int i = 0; i < 64 * 64; ++i) {
    noisy.SetPixel(i % 64, i / 64,
                   static_cast<std::uint8_t>((static_cast<unsigned>(i) * 2654435761u) >> 28));
  }
  // The child process takes the lowered limit, both soft and hard here, which the process could
  // not raise again, so the test process stays unaffected.
  const ChildOutcome outcome = InChildProcess([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit is 100 bytes above the earlier file: enough room for that small picture but not
    // for the noisy one.
    const rlimit small{static_cast<rlim_t>(previous.size() + 100),
                       static_cast<rlim_t>(previous.size() + 100)};
    ::setrlimit(RLIMIT_FSIZE, &small);
    try {
      WritePng(noisy, path);
    } catch (const PngWriteError& error) {
      return std::string(error.what());
    }
    return std::string("written");
  });
  // The error text the child returns names the path, followed by the system's text for a file over
  // the size limit.
  EXPECT_EQ(outcome.text, "cannot create " + path + ": File too large");
  EXPECT_EQ(TempFolder::Read(path), previous);
  // No leftover file from the failed attempt remains beside keep.png.
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"keep.png"});
}

}  // namespace
}  // namespace korval
