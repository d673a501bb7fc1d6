// Windows and worlds, the world-to-screen map, clipping and patterned lines.
#include <gtest/gtest.h>

#include "plot/kernel_fixture.h"
#include "ui/failures.h"

namespace korval::testing {
namespace {

class LinesTest : public KernelTest {
 protected:
  void SetUp() override {
    Start();
    ClearPicture();
  }
};

TEST_F(LinesTest, WalkLinePlotsFourConnectedStepsWithoutTheEndPoint) {
  struct Case {
    int x1, y1, x2, y2;
    PixelSet pixels;
  };
  const Case cases[] = {
      {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
      {0, 0, 2, 2, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
      {5, 5, 5, 5, {}},
      {3, 2, 3, 0, {{3, 2}, {3, 1}}},
      {2, 1, 0, 0, {{2, 1}, {1, 1}, {1, 0}}},
  };
  for (const Case& c : cases) {
    ClearPicture();
    kernel().WalkLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(LitPixels(), c.pixels) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

TEST_F(LinesTest, DottedStyleKeepsItsRhythmFromLineToLine) {
  kernel().SetLinePattern(1);
  kernel().WalkLine(0, 0, 9, 0);
  EXPECT_EQ(LitPixels(), (PixelSet{{0, 0}, {4, 0}, {8, 0}}));  // on, off, off, off, on, ...
  ClearPicture();
  // Nine pixels used positions 0..0 of the next cycle; the next line goes on from position 1.
  kernel().WalkLine(0, 5, 8, 5);
  EXPECT_EQ(LitPixels(), (PixelSet{{3, 5}, {7, 5}}));
  ClearPicture();
  kernel().SetLinePattern(1);  // starts the cycle again
  kernel().WalkLine(0, 5, 2, 5);
  EXPECT_EQ(LitPixels(), (PixelSet{{0, 5}}));
}

TEST_F(LinesTest, LinePatternValues) {
  struct Case {
    int value;
    int lineStyle;
    std::array<bool, 8> bits;
  };
  const Case cases[] = {
      {0, 0, {1, 1, 1, 1, 1, 1, 1, 1}},     {1, 1, {1, 0, 0, 0, 1, 0, 0, 0}},
      {2, 2, {1, 1, 1, 1, 1, 0, 0, 0}},     {3, 3, {1, 1, 1, 0, 0, 1, 0, 0}},
      {4, 4, {1, 1, 1, 0, 1, 1, 1, 0}},     {5, 5, {0, 0, 0, 0, 0, 1, 0, 1}},
      {6, 262, {0, 0, 0, 0, 0, 1, 1, 0}},   {0xC3, 0x1C3, {1, 1, 0, 0, 0, 0, 1, 1}},
      {256, 256, {0, 0, 0, 0, 0, 0, 0, 0}}, {-1, 511, {1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    kernel().SetLinePattern(c.value);
    EXPECT_EQ(state().lineStyle, c.lineStyle) << c.value;
    EXPECT_EQ(state().linePatternBits, c.bits) << c.value;
    EXPECT_EQ(state().linePatternPos, 7) << c.value;
  }
}

TEST_F(LinesTest, EmptyPatternDrawsNothing) {
  kernel().SetLinePattern(256);
  EXPECT_NE(state().lineStyle, 0);
  kernel().WalkLine(0, 0, 100, 50);
  kernel().DrawScreenRect(10, 10, 60, 60, true);  // patterned spans are walked too
  kernel().DrawWorldLine(0, 0, 639, 479);
  EXPECT_TRUE(LitPixels().empty());
}

TEST_F(LinesTest, ClipScreenLine) {
  // Window 2: byte columns 10..20 and rows 100..200, so pixels x 80..167, y 100..200.
  kernel().SetWindowRect(2, 10, 100, 20, 200);
  kernel().UseWindow(2);
  struct Case {
    std::array<int, 4> in;
    bool visible;
    std::array<int, 4> out;  // checked when visible
  };
  const Case cases[] = {
      {{90, 110, 150, 190}, true, {90, 110, 150, 190}},
      {{0, 0, 50, 50}, false, {}},
      {{0, 50, 300, 50}, false, {}},     // above the window
      {{150, 80, 190, 120}, false, {}},  // passes outside the top-right corner
      // No early rejection: a segment wholly on one side shrinks to a point on the edge.
      {{200, 150, 300, 150}, true, {167, 150, 167, 150}},
      {{100, 20, 100, 90}, true, {100, 100, 100, 100}},
      {{40, 150, 120, 150}, true, {80, 150, 120, 150}},    // left edge
      {{120, 150, 300, 150}, true, {120, 150, 167, 150}},  // right edge
      {{100, 50, 100, 150}, true, {100, 100, 100, 150}},   // top edge
      {{100, 150, 100, 250}, true, {100, 150, 100, 200}},  // bottom edge
      {{60, 120, 100, 160}, true, {80, 140, 100, 160}},    // diagonal through the left edge
      {{150, 90, 180, 120}, true, {160, 100, 167, 107}},   // top and right: both ends move
      {{0, 0, 1000, 1000}, true, {100, 100, 167, 167}},
      {{-32767, 150, 32767, 150}, true, {80, 150, 167, 150}},
  };
  for (const Case& c : cases) {
    int x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
    const bool visible = kernel().ClipScreenLine(x1, y1, x2, y2);
    EXPECT_EQ(visible, c.visible) << c.in[0] << "," << c.in[1] << " " << c.in[2] << "," << c.in[3];
    if (visible && c.visible) {
      EXPECT_EQ((std::array<int, 4>{x1, y1, x2, y2}), c.out) << c.in[0] << "," << c.in[1];
    }
  }
  PlotKernelProbe::Rig(kernel()).clippingOn = false;
  int x1 = -5, y1 = -5, x2 = 1000, y2 = 1000;
  EXPECT_TRUE(kernel().ClipScreenLine(x1, y1, x2, y2));
  EXPECT_EQ((std::array<int, 4>{x1, y1, x2, y2}), (std::array<int, 4>{-5, -5, 1000, 1000}));
}

TEST_F(LinesTest, WorldMapAndItsClamp) {
  kernel().SetWorldRect(2, 0, 0, 1, 1);
  kernel().UseWorld(2);
  kernel().UseWindow(1);
  EXPECT_EQ(kernel().WorldToScreenX(0), 0);
  EXPECT_EQ(kernel().WorldToScreenX(1), 639);
  EXPECT_EQ(kernel().WorldToScreenX(0.5), 319);  // 319.5 truncated
  EXPECT_EQ(kernel().WorldToScreenY(1), 479);
  EXPECT_EQ(kernel().WorldToScreenX(-0.0001), 0);  // -0.0639 truncated toward zero
  EXPECT_EQ(kernel().WorldToScreenX(1e6), 32767);
  EXPECT_EQ(kernel().WorldToScreenX(-1e6), -32767);
  EXPECT_EQ(kernel().WorldToScreenY(-1e300), -32767);

  // y grows upwards in a world whose y1 is above its y2.
  kernel().SetWorldRect(3, -1, 1, 1, -1);
  kernel().UseWorld(3);
  kernel().UseWindow(1);
  EXPECT_EQ(kernel().WorldToScreenY(1), 0);
  EXPECT_EQ(kernel().WorldToScreenY(-1), 479);
  ClearPicture();
  kernel().DrawWorldLine(-1e9, 0, 1e9, 0);  // clamped, then clipped to the screen
  PixelSet row;
  for (int x = 0; x < 639; ++x) row.insert({x, 239});  // the clipped end (639) is not plotted
  EXPECT_EQ(LitPixels(), row);
}

TEST_F(LinesTest, RectanglesAndSpans) {
  kernel().SetWindowRect(2, 1, 10, 2, 20);  // pixels x 8..23, y 10..20
  kernel().UseWindow(2);
  kernel().DrawScreenRect(0, 12, 30, 18, false);
  PixelSet outline;
  for (int x = 8; x <= 23; ++x) outline.insert({x, 12}), outline.insert({x, 18});
  // The verticals at x = 0 and 30 lie outside: clipped to the edges and then invisible.
  EXPECT_EQ(LitPixels(), outline);

  ClearPicture();
  kernel().DrawScreenRect(10, 15, 12, 13, true);
  EXPECT_EQ(LitPixels(), (PixelSet{{10, 13},
                                   {11, 13},
                                   {12, 13},
                                   {10, 14},
                                   {11, 14},
                                   {12, 14},
                                   {10, 15},
                                   {11, 15},
                                   {12, 15}}));

  // DrawRect is not clipped; its corners are all drawn once the four sides are done.
  ClearPicture();
  kernel().DrawRect(5, 5, 7, 8);
  EXPECT_EQ(
      LitPixels(),
      (PixelSet{{5, 5}, {6, 5}, {7, 5}, {7, 6}, {7, 7}, {5, 8}, {6, 8}, {7, 8}, {5, 7}, {5, 6}}));
}

}  // namespace
}  // namespace korval::testing
