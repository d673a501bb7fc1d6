// Text in the 4 x 6 font, symbol escapes, window frames with header bars.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "plot/kernel_fixture.h"

namespace korval::testing {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The glyph of 'H' as drawn in data/font/4x6.txt.
constexpr std::array<std::string_view, 6> kGlyphH = {"#..#", "#..#", "####",
                                                     "#..#", "#..#", "...."};

// The pixels of glyph `rows` drawn at (x, y) with `scale`.
PixelSet GlyphPixels(const std::array<std::string_view, 6>& rows, int x, int y, int scale) {
  PixelSet pixels;
  for (int r = 0; r < 6; ++r) {
    for (int k = 0; k < 4; ++k) {
      if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] != '#') continue;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          pixels.insert({x + scale * k + dx, y + 1 + scale * (r - 2) + dy});
        }
      }
    }
  }
  return pixels;
}

PixelSet Union(PixelSet a, const PixelSet& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST(FontFile, CommittedFileIsTheOneItsSourceMakes) {
  const std::string committed = ReadFile(std::filesystem::path(KORVAL_SOURCE_DIR) / "data/4x6.fon");
  const std::string generated =
      ReadFile(std::filesystem::path(KORVAL_BINARY_DIR) / "generated/4x6.fon");
  ASSERT_EQ(committed.size(), kFontFileBytes);
  EXPECT_TRUE(committed == generated)
      << "data/4x6.fon differs from data/font/4x6.txt: build the target update_font";
}

class FontTest : public KernelTest {
 protected:
  void SetUp() override {
    Start();
    ClearPicture();
  }
};

TEST_F(FontTest, GlyphsAdvanceBySixTimesTheScale) {
  kernel().DrawFontText(10, 20, 2, "HH");
  EXPECT_EQ(LitPixels(), Union(GlyphPixels(kGlyphH, 10, 20, 2), GlyphPixels(kGlyphH, 22, 20, 2)));
  ClearPicture();
  kernel().DrawFontText(10, 20, 2, "  H");
  EXPECT_EQ(LitPixels(), GlyphPixels(kGlyphH, 34, 20, 2));
  ClearPicture();
  int x = 5;
  kernel().DrawFontChar(x, 20, 1, 'H');
  EXPECT_EQ(x, 11);
  EXPECT_EQ(LitPixels(), GlyphPixels(kGlyphH, 5, 20, 1));  // rows 19..23 of 19..24
  kernel().DrawFontChar(x, 20, 0, 'H');
  kernel().DrawFontChar(x, 20, 1, '\x7F');  // no glyph: nothing drawn, but room taken
  EXPECT_EQ(x, 17);
  EXPECT_EQ(LitPixels(), GlyphPixels(kGlyphH, 5, 20, 1));
}

TEST_F(FontTest, GlyphBlocksAreClippedToTheWindow) {
  kernel().SetWindowRect(2, 1, 21, 79, 479);  // from pixel column 8 and row 21
  kernel().UseWindow(2);
  kernel().DrawFontText(4, 20, 2, "H");
  PixelSet expected;
  for (const Pixel& p : GlyphPixels(kGlyphH, 4, 20, 2)) {
    if (p.first >= 8 && p.second >= 21) expected.insert(p);
  }
  EXPECT_EQ(LitPixels(), expected);
}

TEST_F(FontTest, EscapeThreeDrawsASquareAndMovesOn) {
  kernel().DrawFontText(0, 50, 1,
                        "\x1b"
                        "3H");
  const PixelSet square = {{0, 49}, {1, 49}, {2, 49}, {0, 50}, {2, 50}, {0, 51}, {1, 51}, {2, 51}};
  EXPECT_EQ(LitPixels(), Union(square, GlyphPixels(kGlyphH, 3, 50, 1)));

  // ESC d @ s draws at size s; the advance is three times that size.
  ClearPicture();
  kernel().DrawFontText(0, 50, 1,
                        "\x1b"
                        "4@2H");
  PixelSet filled;
  for (int y = 49; y <= 53; ++y) {
    for (int x = 0; x <= 4; ++x) filled.insert({x, y});
  }
  EXPECT_EQ(LitPixels(), Union(filled, GlyphPixels(kGlyphH, 6, 50, 1)));

  // A lone ESC at the end, or an unknown symbol, draws nothing; the text's pattern is kept.
  ClearPicture();
  kernel().SetLinePattern(3);
  kernel().DrawFontText(0, 50, 1,
                        "\x1b"
                        "9\x1b");
  EXPECT_TRUE(LitPixels().empty());
  EXPECT_EQ(state().lineStyle, 3);
  EXPECT_FALSE(state().screenCoordinates);
}

class HeaderTest : public KernelTest {
 protected:
  void SetUp() override {
    Start({kCgaDriver, kCgaHighMode});  // 640 x 200, two colours
    kernel().SetWindowTitle(1, "HH");
    kernel().EnableWindowHeaders();
    kernel().UseWindow(1);
  }
};

TEST_F(HeaderTest, BarDrawnTwiceTakesTenRowsOnce) {
  kernel().DrawWindowFrame();
  kernel().DrawWindowFrame();
  const WindowRecord& w = state().Window(1);
  EXPECT_EQ((std::array<int, 4>{w.x1, w.y1, w.x2, w.y2}), (std::array<int, 4>{0, 10, 79, 199}));
  EXPECT_TRUE(w.headerDrawn);
  EXPECT_EQ(state().windowY1, 10);
  EXPECT_TRUE(state().clippingOn);
  EXPECT_FALSE(state().screenCoordinates);
  EXPECT_EQ(state().drawColor, 1);

  // The bar (rows 0..9) is lit except the title, drawn in colour 0 and centred:
  // x = 0 + 2 + (639 - 0 - 12) div 2 = 315, reference row 3.
  PixelSet titleHoles;
  for (int y = 0; y <= 9; ++y) {
    for (int x = 0; x <= 639; ++x) {
      if (device().Picture().Pixel(x, y) == 0) titleHoles.insert({x, y});
    }
  }
  EXPECT_EQ(titleHoles, Union(GlyphPixels(kGlyphH, 315, 3, 1), GlyphPixels(kGlyphH, 321, 3, 1)));
  // The frame of the reduced window.
  for (int x = 0; x <= 639; ++x) {
    EXPECT_EQ(device().Picture().Pixel(x, 10), 1);
    EXPECT_EQ(device().Picture().Pixel(x, 199), 1);
  }
  for (int y = 10; y <= 199; ++y) {
    EXPECT_EQ(device().Picture().Pixel(0, y), 1);
    EXPECT_EQ(device().Picture().Pixel(639, y), 1);
  }
  EXPECT_EQ(device().Picture().Pixel(1, 11), 0);
}

TEST_F(HeaderTest, TitleIsCentredByItsCharactersNotItsBytes) {
  // "éH" is two characters in three bytes: centred as two, x = 315; the é has no glyph and
  // takes its room, so the H stands at 321, as the second H of "HH" does.
  kernel().SetWindowTitle(1, "\xc3\xa9H");
  kernel().DrawWindowFrame();
  PixelSet titleHoles;
  for (int y = 0; y <= 9; ++y) {
    for (int x = 0; x <= 639; ++x) {
      if (device().Picture().Pixel(x, y) == 0) titleHoles.insert({x, y});
    }
  }
  EXPECT_EQ(titleHoles, GlyphPixels(kGlyphH, 321, 3, 1));
  // 80 characters are kept, whatever their bytes.
  std::string longTitle;
  for (int i = 0; i < 90; ++i) longTitle += "\xc3\xa9";
  kernel().SetWindowTitle(1, longTitle);
  EXPECT_EQ(state().Window(1).headerText.size(), 160u);
}

TEST_F(HeaderTest, HeaderTooLongForTheWindowGivesAPlainFrame) {
  kernel().SetWindowRect(2, 0, 0, 9, 100);  // 80 pixels wide: 6 * 13 is not below 79 - 4
  kernel().SetWindowTitle(2, "THIRTEEN CHRS");
  kernel().UseWindow(2);
  kernel().DrawWindowFrame();
  EXPECT_FALSE(state().Window(2).headerDrawn);
  EXPECT_EQ(state().Window(2).y1, 0);
  EXPECT_EQ(state().windowY1, 0);
  PixelSet frame;
  for (int x = 0; x <= 79; ++x) frame.insert({x, 0}), frame.insert({x, 100});
  for (int y = 0; y <= 100; ++y) frame.insert({0, y}), frame.insert({79, y});
  EXPECT_EQ(LitPixels(), frame);

  // Twelve characters fit (72 < 75).
  kernel().SetWindowTitle(2, "TWELVE CHARS");
  kernel().DrawWindowFrame();
  EXPECT_TRUE(state().Window(2).headerDrawn);
  EXPECT_EQ(state().windowY1, 10);
}

}  // namespace
}  // namespace korval::testing
