// Scaled axes: geometry, ticks, labels, densities, border and zero lines, on the 640 x 200 screen.

#include "plot/axes.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "graph/graph_fixture.h"

namespace korval {
namespace {

TEST(DecimalExponent, PowerOfTenOfTheLargerEnd) {
  const std::pair<double, int> cases[] = {{350, 2},  {5, 0},      {1, 0},     {0.5, -1},
                                          {-20, 1},  {0, 0},      {0.05, -2}, {-0.999, -1},
                                          {9.99, 0}, {-123456, 5}};
  for (const auto& [value, exponent] : cases) {
    EXPECT_EQ(DecimalExponent(value), exponent) << value;
  }
}

TEST(LabelText, ScaledFixedPointInFivePlaces) {
  struct Case {
    double value;
    int exponent;
    const char* text;
  };
  const Case cases[] = {{350, 2, " 3.50"},
                        {-20, 1, "-2.00"},
                        {0.5, -1, " 5.00"},
                        {0, 0, " 0.00"},
                        {123.4, 0, "123.40"}};
  for (const Case& c : cases) EXPECT_EQ(LabelText(c.value, c.exponent), c.text) << c.value;
}

class AxesTest : public KernelTest {
 protected:
  // The graph's axes on a world, on the whole 640 x 200 screen.
  void DrawAxes(double x1, double y1, double x2, double y2, int horizontalDensity,
                int verticalDensity, std::optional<int> horizontalZero = std::nullopt,
                bool arrows = true, bool frame = false) {
    OpenGraphics();
    kernel_.SetWorldRect(1, x1, y1, x2, y2);
    kernel_.UseWorld(1);
    kernel_.UseWindow(1);
    kernel_.DrawScaledAxes({.horizontalLabelDensity = horizontalDensity,
                            .verticalLabelDensity = verticalDensity,
                            .leftInset = 1,
                            .bottomInset = 3,
                            .horizontalZeroLineStyle = horizontalZero,
                            .arrows = arrows,
                            .frame = frame});
  }

  // Rows of the vertical axis's ticks (their left half, clear of labels), below the arrowhead.
  std::set<int> VerticalTickRows() const {
    std::set<int> rows;
    for (int y = 11; y < 200; ++y) {
      if (Lit(37, y)) rows.insert(y);
    }
    return rows;
  }

  // Columns of the horizontal axis's ticks, below the axis, left of the arrowhead and the
  // exponent mark.
  std::set<int> HorizontalTickColumns() const {
    std::set<int> columns;
    for (int x = 0; x < 610; ++x) {
      if (Lit(x, 185)) columns.insert(x);
    }
    return columns;
  }

  // Which ticks carry a label: vertical ticks i = 1..23, horizontal ticks i = 1..18.
  std::vector<int> LabelledVerticalTicks() const {
    std::vector<int> labelled;
    for (int i = 1; i <= 23; ++i) {
      const int row = 181 - 7 * i;
      if (AnyLit(8, row - 4, 35, row + 1)) labelled.push_back(i);
    }
    return labelled;
  }
  std::vector<int> LabelledHorizontalTicks() const {
    std::vector<int> labelled;
    for (int i = 1; i <= 18; ++i) {
      const int column = kTickColumns[i - 1];
      if (AnyLit(column - 14, 188, column + 15, 193)) labelled.push_back(i);
    }
    return labelled;
  }

  static constexpr int kTickColumns[19] = {70,  100, 131, 162, 192, 223, 254, 284, 315, 346,
                                           376, 407, 438, 468, 499, 530, 560, 591, 622};
};

TEST_F(AxesTest, WorkedLayoutOnTheCgaScreen) {
  DrawAxes(0, 0, 10, 10, 9, 8);
  const PlotState& s = state();
  // Vertical axis at column 40 from row 182 up to its top at row 6, with the arrow's tip above.
  for (int y = 6; y <= 182; ++y) EXPECT_TRUE(Lit(40, y)) << y;
  EXPECT_TRUE(Lit(40, 5));
  EXPECT_FALSE(Lit(40, 4));
  // Horizontal axis at row 182 from column 40 to the right end at 623.
  for (int x = 40; x <= 623; ++x) EXPECT_TRUE(Lit(x, 182)) << x;
  EXPECT_FALSE(Lit(624, 182));
  EXPECT_FALSE(Lit(39, 182 - 1));

  // Vertical ticks at 174, 167, ..., 20 (ticks 24 and 25, at 13 and 6, fall away), and the
  // corner tick at 182.
  std::set<int> expectedRows = {182};
  for (int row = 174; row >= 20; row -= 7) expectedRows.insert(row);
  EXPECT_EQ(VerticalTickRows(), expectedRows);
  EXPECT_FALSE(Lit(37, 6));
  // Horizontal ticks at 70 ... 591 (the 19th, at 622, falls away), and the corner tick at 40.
  std::set<int> expectedColumns(kTickColumns, kTickColumns + 18);
  expectedColumns.insert(40);
  EXPECT_EQ(HorizontalTickColumns(), expectedColumns);
  EXPECT_FALSE(Lit(622, 185));

  // The window has its rectangle again and the axes state holds the insets.
  EXPECT_EQ(s.windowX1, 0);
  EXPECT_EQ(s.windowY2, 199);
  EXPECT_TRUE(s.axesDrawn);
  EXPECT_EQ(s.axisMarginLeft, 1);
  EXPECT_EQ(s.axisMarginTop, 0);
  EXPECT_EQ(s.axisMarginRight, 0);
  EXPECT_EQ(s.axisMarginBottom, 3);
  EXPECT_EQ(s.lineStyle, 0);
  EXPECT_FALSE(s.screenCoordinates);
}

TEST_F(AxesTest, DensitiesChooseTheLabelledTicks) {
  struct Case {
    int density;
    std::vector<int> horizontal;
    std::vector<int> vertical;
  };
  const Case cases[] = {
      {9,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
      {8, {2, 4, 6, 8, 10, 12, 14, 16, 18}, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}},
      {0, {10}, {10, 20}},
      {12, {10}, {10, 20}},
      {-8, {2, 4, 6, 8, 10, 12, 14, 16, 18}, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.density);
    device_.picture().Fill(0);
    DrawAxes(0, 0, 10, 10, c.density, c.density);
    EXPECT_EQ(LabelledHorizontalTicks(), c.horizontal);
    EXPECT_EQ(LabelledVerticalTicks(), c.vertical);
  }
}

TEST_F(AxesTest, FrameAroundTheReducedWindow) {
  DrawAxes(0, 0, 10, 10, 9, 8, std::nullopt, true, true);
  // The reduced window (1, 0, 79, 196): pixels 8..639, rows 0..196.
  EXPECT_TRUE(Lit(300, 0));
  EXPECT_TRUE(Lit(639, 100));
  EXPECT_TRUE(Lit(300, 196));
  EXPECT_TRUE(Lit(8, 60));

  device_.picture().Fill(0);
  DrawAxes(0, 0, 10, 10, 9, 8, std::nullopt, true, false);
  EXPECT_FALSE(Lit(300, 0));
  EXPECT_FALSE(Lit(639, 100));
  EXPECT_FALSE(Lit(300, 196));
}

TEST_F(AxesTest, ZeroLineOnlyWhenTheRangeHoldsZero) {
  // Rows of the plotting area crossed by a full-width line.
  const auto fullRows = [&] {
    std::vector<int> rows;
    for (int y = 7; y < 182; ++y) {
      bool full = true;
      for (int x = 100; x <= 600 && full; ++x) full = Lit(x, y);
      if (full) rows.push_back(y);
    }
    return rows;
  };
  // 0 on a range of -4 to 6 lies 4/10 of the way up from row 182 to row 6.
  DrawAxes(0, -4, 10, 6, 9, 8, 0);
  EXPECT_EQ(fullRows(), std::vector<int>{111});

  device_.picture().Fill(0);
  DrawAxes(0, 1, 10, 11, 9, 8, 0);
  EXPECT_TRUE(fullRows().empty());
}

TEST_F(AxesTest, WithoutArrowsNothingStandsAboveTheAxis) {
  DrawAxes(0, 0, 10, 10, 0, 0, std::nullopt, false);
  EXPECT_TRUE(Lit(40, 7));
  EXPECT_FALSE(Lit(40, 6));
  EXPECT_FALSE(Lit(40, 5));
  EXPECT_FALSE(Lit(39, 7));
  EXPECT_FALSE(Lit(619, 181));
  EXPECT_TRUE(Lit(623, 182));
}

}  // namespace
}  // namespace korval
