// Worlds fitted to point sets, and point sets drawn as polylines with symbols.

#include "plot/polygon.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "graph/graph_fixture.h"
#include "ui/failures.h"

namespace korval {
namespace {

class WorldFitTest : public KernelTest {};

TEST_F(WorldFitTest, BoundingRectangleScaledAboutItsCentre) {
  OpenGraphics();
  const std::array<PolygonPoint, 2> points = {{{-1, 10}, {3, 2}}};
  struct Case {
    double xFactor;
    double yFactor;
    WorldRecord expected;
  };
  const Case cases[] = {
      {1.0, 1.0, {-1, 2, 3, 10}},
      {2.0, 0.5, {-3, 4, 5, 8}},
      {-2.0, -0.5, {-3, 4, 5, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xFactor << ", " << c.yFactor);
    kernel_.FitWorldToData(2, points, {.x = c.xFactor, .y = c.yFactor});
    const PlotState& s = state();
    EXPECT_EQ(s.currentWorld, 2);
    EXPECT_EQ(s.worldX1, c.expected.x1);
    EXPECT_EQ(s.worldY1, c.expected.y1);
    EXPECT_EQ(s.worldX2, c.expected.x2);
    EXPECT_EQ(s.worldY2, c.expected.y2);
  }
}

class PolygonTest : public KernelTest {
 protected:
  // Without axes, world 1 of the open screen maps x to column x and y to row y - 1.
  static constexpr std::array<PolygonPoint, 3> kThreePoints = {{{100, 50}, {200, 50}, {300, 80}}};
};

TEST_F(PolygonTest, FewerThanThreePointsAreRefused) {
  OpenGraphics();
  const Framebuffer before = device_.Picture();
  for (const std::size_t count : {0u, 1u, 2u}) {
    SCOPED_TRACE(count);
    kernel_.ResumeGraphics();
    EXPECT_THROW(
        kernel_.DrawPolygon(std::span(kThreePoints).first(count), {.marker = Marker::kPlus}),
        ProgramStop);
    EXPECT_EQ(console_.screen().TrimmedRow(24), "Vexlor Error #4 in procedure #18");
    EXPECT_TRUE(ChangedSince(before).empty());
  }
}

TEST_F(PolygonTest, ThreePointsAreDrawn) {
  OpenGraphics();
  kernel_.DrawPolygon(kThreePoints, {.marker = Marker::kPlus, .linesBetweenPoints = false});
  for (const auto& [x, y] : {std::pair{100, 49}, std::pair{200, 49}, std::pair{300, 79}}) {
    EXPECT_TRUE(Lit(x - 1, y) && Lit(x + 2, y) && Lit(x, y - 1) && Lit(x, y + 1)) << x;
  }
  EXPECT_FALSE(Lit(150, 49));
  // The world is as it was: the call turned it over and back.
  EXPECT_EQ(state().worldY1, 0);
  EXPECT_EQ(state().World(1).y2, 199);
}

TEST_F(PolygonTest, CirclesWithoutLinesAndLinesWithoutSymbols) {
  OpenGraphics();
  kernel_.DrawPolygon(kThreePoints, {.marker = Marker::kCircle, .linesBetweenPoints = false});
  // Circles of horizontal radius 2, flattened by the CGA aspect to two rows of three pixels
  // (each chord leaves out its end pixel); nothing between them.
  for (const int x : {100, 200}) {
    EXPECT_TRUE(Lit(x - 1, 49) && Lit(x + 1, 49) && Lit(x - 1, 50) && Lit(x + 1, 50)) << x;
    EXPECT_FALSE(AnyLit(x - 6, 40, x - 2, 60)) << x;
  }
  EXPECT_FALSE(AnyLit(110, 40, 190, 60));

  device_.picture().Fill(0);
  kernel_.DrawPolygon(kThreePoints, {.marker = Marker::kNone});
  for (int x = 100; x < 200; ++x) EXPECT_TRUE(Lit(x, 49)) << x;
  EXPECT_FALSE(AnyLit(95, 40, 99, 60));
  EXPECT_FALSE(Lit(100, 50));
}

TEST_F(PolygonTest, DotsNeverJoin) {
  OpenGraphics();
  const Framebuffer before = device_.Picture();
  kernel_.DrawPolygon(kThreePoints, {.marker = Marker::kDot, .linesBetweenPoints = true});
  const std::vector<std::pair<int, int>> dots = {{100, 49}, {200, 49}, {300, 79}};
  EXPECT_EQ(ChangedSince(before), dots);
}

TEST_F(PolygonTest, ClippingKeepsTheCurveInThePlottingArea) {
  // y = 2x for x = 0 .. 7.9 leaves a world of height 10 through its top at x = 5.
  std::vector<PolygonPoint> curve;
  for (int k = 0; k < 80; ++k) curve.push_back({k * 0.1, k * 0.2});
  for (const bool clipped : {true, false}) {
    SCOPED_TRACE(clipped ? "clipped" : "not clipped");
    device_.picture().Fill(0);
    OpenGraphics();
    kernel_.SetWorldRect(1, 0, 0, 10, 10);
    kernel_.UseWorld(1);
    kernel_.UseWindow(1);
    kernel_.DrawScaledAxes({.horizontalLabelDensity = 9,
                            .verticalLabelDensity = 8,
                            .leftInset = 1,
                            .bottomInset = 3,
                            .arrows = true});
    const Framebuffer before = device_.Picture();
    kernel_.DrawPolygon(curve, {.marker = Marker::kNone, .clipToWindow = clipped});
    // The plotting area: columns 40..623, rows 6..182.
    int outside = 0;
    int atTop = 0;
    for (const auto& [x, y] : ChangedSince(before)) {
      if (x < 40 || x > 623 || y < 6 || y > 182) ++outside;
      if (y == 6) ++atTop;
    }
    if (clipped) {
      EXPECT_EQ(outside, 0);
      EXPECT_GT(atTop, 0);
    } else {
      EXPECT_GT(outside, 0);
    }
    // The axes state is consumed, the window is as before.
    EXPECT_FALSE(state().axesDrawn);
    EXPECT_EQ(state().windowX1, 0);
    EXPECT_EQ(state().windowY2, 199);
  }
}

}  // namespace
}  // namespace korval
