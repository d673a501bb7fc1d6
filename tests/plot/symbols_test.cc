// Point symbols and the chord circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>

#include "plot/kernel_fixture.h"

namespace korval::testing {
namespace {

class SymbolsTest : public KernelTest {
 protected:
  // Each test starts from a started kernel with a cleared picture, so LitPixels sees only what the
  // test draws.
  void SetUp() override {
    Start();
    ClearPicture();
  }
};

TEST_F(SymbolsTest, PlusIsOnePixelLongerToTheRight) {
  // With size 2 the bar runs from 100 - 2 to 100 + 2 + 1 = 103, and the upright runs from rows 98
  // to 102.
  kernel().DrawPlusSymbol(100, 100, 2);
  PixelSet expected;
  for (int x = 98; x <= 103; ++x) expected.insert({x, 100});
  for (int y = 98; y <= 102; ++y) expected.insert({100, y});
  EXPECT_EQ(LitPixels(), expected);
}

TEST_F(SymbolsTest, YHasStaircaseArmsAndAShortStem) {
  kernel().DrawYSymbol(50, 50, 3);
  const PixelSet expected = {
      {47, 47}, {48, 47}, {48, 48}, {49, 48}, {49, 49}, {50, 49},  // left arm
      {53, 47}, {52, 47}, {52, 48}, {51, 48}, {51, 49},            // right arm (shares 50,49)
      {50, 50}, {50, 51}, {50, 52},                                // stem
  };
  EXPECT_EQ(LitPixels(), expected);
}

TEST_F(SymbolsTest, PlusBarClippedAtTheWindowsLastColumn) {
  // Window x values are byte columns: column 12 covers pixels 96 to 103.
  kernel().SetWindowRect(2, 0, 0, 12, 479);  // last pixel column 103
  kernel().UseWindow(2);
  kernel().DrawPlusSymbol(102, 40, 3);
  PixelSet bar;
  for (const Pixel& p : LitPixels()) {
    if (p.second == 40) bar.insert(p);
  }
  EXPECT_EQ(bar, (PixelSet{{99, 40}, {100, 40}, {101, 40}, {102, 40}}));
  // Apart from the bar's pixels 99 to 101, every lit pixel lies in column 102, the upright.
  EXPECT_EQ(std::ranges::count_if(LitPixels(), [](const Pixel& p) { return p.first != 102; }), 3);
}

TEST_F(SymbolsTest, ZeroRadiusCircleIsOnePixel) {
  kernel().DrawChordCircle(30, 40, 0);
  EXPECT_EQ(LitPixels(), (PixelSet{{30, 40}}));
}

TEST_F(SymbolsTest, CircleRowsAndColumns) {
  struct Case {
    GraphicsAdapter adapter;
    int r;
    int ry;  // trunc(r * circleAspect + 0.5)
  };
  const Case cases[] = {
      {{kVgaDriver, 2}, 20, 15},            // aspect 0.86^2 = 0.7396
      {{kCgaDriver, kCgaHighMode}, 20, 4},  // 0.44^2 = 0.1936
      {{kVgaDriver, 2}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    Start(c.adapter);
    ClearPicture();
    kernel().DrawChordCircle(100, 100, c.r);
    const PixelSet lit = LitPixels();
    const auto [left, right] = std::ranges::minmax(lit | std::views::keys);
    const auto [top, bottom] = std::ranges::minmax(lit | std::views::values);
    EXPECT_EQ(left, 100 - c.r);
    EXPECT_EQ(right, 100 + c.r);
    // For VGA with r = 20: 20 * 0.7396 + 0.5 = 15.29, so ry = 15 and rows 86 to 115 are lit.
    EXPECT_EQ(top, 100 - c.ry + 1);
    EXPECT_EQ(bottom, 100 + c.ry);
    // Left and right halves mirror each other.
    for (const Pixel& p : lit) EXPECT_TRUE(lit.contains({200 - p.first, p.second}));
  }
}

TEST_F(SymbolsTest, CircleAspectFollowsTheAdapter) {
  EXPECT_DOUBLE_EQ(state().circleAspect, 0.86 * 0.86);
  // 0 restores the adapter's squared aspect.
  kernel().SetCircleAspect(0);
  EXPECT_DOUBLE_EQ(state().circleAspect, 0.86 * 0.86);
  // -2 gives 2 * 0.86 = 1.72, the hardware aspect and not its square.
  kernel().SetCircleAspect(-2);
  EXPECT_DOUBLE_EQ(state().circleAspect, 2 * 0.86);
}

}  // namespace
}  // namespace korval::testing
