// The graph drawn with characters from what the kit drew: a person reading the screen finds the
// title, scale labels that agree with the pixel graph's, and a marker for every point.

#include "platform/cell_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "graph/example_graph.h"
#include "support/forms.h"

namespace korval {
namespace {

constexpr char32_t kMarker = U'\u25CF';

bool IsBraille(char32_t c) {
  return c >= 0x2800 && c <= 0x28FF;
}

int Superscript(char32_t c) {
  switch (c) {
    case U'\u00B9':
      return 1;
    case U'\u00B2':
      return 2;
    case U'\u00B3':
      return 3;
    default:
      return c >= U'\u2070' && c <= U'\u2079' ? static_cast<int>(c - U'\u2070') : -1;
  }
}

// A word of a row: the characters between blanks, and the columns they take.
struct Word {
  std::u32string text;
  int first;
  int last;
};

// The words of row `row` between columns first and last that are made of the characters of
// numbers and exponent marks.
std::vector<Word> Words(const CellPicture& cells, int row, int first, int last) {
  const auto inWord = [](char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U'.' || c == U'-' || c == U'\u207B' ||
           Superscript(c) >= 0;
  };
  std::vector<Word> words;
  for (int column = first; column <= last; ++column) {
    const char32_t c = cells.At(column, row).character;
    if (!inWord(c)) continue;
    if (!words.empty() && words.back().last == column - 1) {
      words.back().text += c;
      words.back().last = column;
    } else {
      words.push_back({std::u32string(1, c), column, column});
    }
  }
  return words;
}

// An exponent mark "10" with a superscript exponent; nullopt for any other word.
std::optional<int> ExponentOf(const std::u32string& word) {
  if (word.size() < 3 || word.substr(0, 2) != U"10") return std::nullopt;
  int sign = 1;
  std::size_t at = 2;
  if (word[at] == U'\u207B') {
    sign = -1;
    ++at;
  }
  int value = 0;
  for (; at < word.size(); ++at) {
    const int digit = Superscript(word[at]);
    if (digit < 0) return std::nullopt;
    value = 10 * value + digit;
  }
  return sign * value;
}

// The number a word shows, nullopt when it is not one number (two labels run together).
std::optional<double> NumberOf(const std::u32string& word) {
  std::string ascii;
  for (const char32_t c : word) {
    if (c > 127) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  char* end = nullptr;
  const double value = std::strtod(ascii.c_str(), &end);
  if (ascii.empty() || *end != '\0' || std::count(ascii.begin(), ascii.end(), '.') != 1) {
    return std::nullopt;
  }
  return value;
}

struct Label {
  double value;  // as shown, times the power of ten of its axis
  double scale;  // the power of ten of its axis
  int row;
  int column;  // of its middle
};

// What a person reads on a cell picture of a graph.
struct ReadGraph {
  int axisRow = -1;     // the row of the horizontal axis: the one with the most ┬
  int axisColumn = -1;  // the column where the axes meet
  std::vector<Label> vertical;
  std::vector<Label> horizontal;
  std::vector<std::string> notNumbers;       // words by the axes that are no single number
  std::vector<std::pair<int, int>> markers;  // (column, row)
  int brailleDots = 0;
};

ReadGraph Read(const CellPicture& cells) {
  ReadGraph read;
  int most = 0;
  for (int row = 0; row < cells.rows(); ++row) {
    int ticks = 0;
    for (int column = 0; column < cells.columns(); ++column) {
      const PictureCell& cell = cells.At(column, row);
      if (cell.character == U'\u252C') ++ticks;
      if (cell.character == kMarker) read.markers.emplace_back(column, row);
      if (IsBraille(cell.character)) read.brailleDots += std::popcount(cell.character - 0x2800u);
    }
    if (ticks > most) {
      most = ticks;
      read.axisRow = row;
    }
  }
  if (read.axisRow < 0) return read;
  for (int column = 0; column < cells.columns(); ++column) {
    const char32_t c = cells.At(column, read.axisRow).character;
    if (c == U'\u253C' || c == U'\u2514' || c == U'\u251C' || c == U'\u2534') {
      read.axisColumn = column;
      break;
    }
  }
  // The exponent marks first: they scale their axis's labels.
  const auto collect = [&](int row, int first, int last, std::vector<Label>& labels,
                           int& exponent) {
    for (const Word& word : Words(cells, row, first, last)) {
      if (const auto e = ExponentOf(word.text)) {
        exponent = *e;
      } else if (const auto value = NumberOf(word.text)) {
        labels.push_back({*value, 1, row, (word.first + word.last) / 2});
      } else {
        std::string ascii;
        for (const char32_t c : word.text) ascii += c < 128 ? static_cast<char>(c) : '?';
        read.notNumbers.push_back(ascii);
      }
    }
  };
  int verticalExponent = 0;
  int horizontalExponent = 0;
  for (int row = 1; row <= read.axisRow; ++row) {
    collect(row, 0, read.axisColumn - 1, read.vertical, verticalExponent);
  }
  collect(read.axisRow + 1, 0, cells.columns() - 1, read.horizontal, horizontalExponent);
  for (Label& label : read.vertical) label.scale = std::pow(10.0, verticalExponent);
  for (Label& label : read.horizontal) label.scale = std::pow(10.0, horizontalExponent);
  for (std::vector<Label>* labels : {&read.vertical, &read.horizontal}) {
    for (Label& label : *labels) label.value *= label.scale;
  }
  return read;
}

// The kit labels the i-th tick of an axis with X1 + i (X2 - X1) / intervals, shown to two
// decimals of its power of ten: whether `label` is such a label.
bool IsTickValue(const Label& label, double low, double high, int intervals) {
  const double step = (high - low) / intervals;
  const double i = std::round((label.value - low) / step);
  return i >= 0 && i <= intervals &&
         std::fabs(low + i * step - label.value) <= 0.0051 * label.scale;
}

// A graph's labels read from its cells agree with the pixel graph's: every label is the value of
// one of its ticks, at least four on each axis, in order along the axis and at the place of
// their value (within a cell and a half of where the value lies between the first and the last
// label: ticks are whole pixels apart, and cells whole characters).
void ExpectLabelsAgree(const std::vector<Label>& labels, double low, double high, int intervals,
                       bool vertical) {
  EXPECT_GE(labels.size(), 4u);
  for (const Label& label : labels) {
    EXPECT_TRUE(IsTickValue(label, low, high, intervals))
        << label.value << " is no tick of " << low << " .. " << high;
  }
  if (labels.size() < 2) return;
  const auto place = [&](const Label& label) { return vertical ? label.row : label.column; };
  const Label& first = labels.front();
  const Label& last = labels.back();
  for (std::size_t k = 1; k < labels.size(); ++k) {
    // Vertical labels are read from the top down: their values fall.
    EXPECT_EQ(labels[k].value < labels[k - 1].value, vertical) << labels[k].value;
    const double expected = place(first) + (labels[k].value - first.value) /
                                               (last.value - first.value) *
                                               (place(last) - place(first));
    EXPECT_NEAR(place(labels[k]), expected, 1.5) << labels[k].value;
  }
}

struct Example {
  ExampleGraph graph;
  int points;
};

std::vector<Example> Examples() {
  std::vector<Example> examples;
  ExampleGraph cooling;
  cooling.file = "cooling.dat";
  cooling.form = 'D';
  examples.push_back({cooling, 20});
  ExampleGraph decay;
  decay.file = "decay.dat";
  decay.form = 'C';
  examples.push_back({decay, 15});
  ExampleGraph thermistor;
  thermistor.file = "thermistor.dat";
  thermistor.form = 'E';
  thermistor.choice = kTransformedVariable;
  examples.push_back({thermistor, 12});
  return examples;
}

// The VGA screen with a title: the axes of 446 rows (63 intervals of 7 pixels) and 583 columns
// (19 intervals of 30 pixels).
constexpr int kVerticalIntervals = 63;
constexpr int kHorizontalIntervals = 19;

TEST(CellPicture, AtEightyByTwentyFiveAPersonReadsTitleLabelsAndEveryPoint) {
  for (const Example& example : Examples()) {
    SCOPED_TRACE(example.graph.file);
    const ExampleGraphScreen screen(example.graph);
    ASSERT_TRUE(screen.graph().has_value());
    const FitGraph& graph = *screen.graph();
    const CellPicture cells = DrawCellPicture(screen.picture(), 80, 25);
    SCOPED_TRACE(cells.Text());

    // The title centred on the top row, on the header bar's colour.
    const std::string title(GraphEquationText(FormOf(example.graph.form), 2));
    const std::string top = cells.Row(0);
    const std::size_t at = top.find(title);
    ASSERT_NE(at, std::string::npos);
    const int left = static_cast<int>(at);
    const int right = 80 - left - static_cast<int>(title.size());
    EXPECT_LE(std::abs(left - right), 1);
    EXPECT_EQ(cells.At(left, 0).foreground, 1);
    EXPECT_EQ(cells.At(left, 0).background, 15);

    const ReadGraph read = Read(cells);
    ASSERT_GT(read.axisRow, 0);
    ASSERT_GT(read.axisColumn, 0);
    EXPECT_TRUE(read.notNumbers.empty()) << testing::PrintToString(read.notNumbers);
    const PolygonPoint& low = graph.corners[0];
    const PolygonPoint& high = graph.corners[1];
    ExpectLabelsAgree(read.vertical, low.y, high.y, kVerticalIntervals, true);
    ExpectLabelsAgree(read.horizontal, low.x, high.x, kHorizontalIntervals, false);

    // A marker for every point, where the point lies between the axes' ends.
    ASSERT_EQ(static_cast<int>(read.markers.size()), example.points);
    std::vector<PolygonPoint> points(graph.dataPoints.begin(),
                                     graph.dataPoints.begin() + graph.pointCount);
    std::sort(points.begin(), points.end(),
              [](const PolygonPoint& a, const PolygonPoint& b) { return a.x < b.x; });
    std::vector<std::pair<int, int>> markers = read.markers;
    std::sort(markers.begin(), markers.end());
    const int rightmost = 77;  // the horizontal axis's arrow
    const int topmost = 1;     // the vertical axis's arrow
    for (std::size_t k = 0; k < points.size(); ++k) {
      const double across = read.axisColumn + (points[k].x - low.x) / (high.x - low.x) *
                                                  (rightmost - read.axisColumn);
      const double down =
          read.axisRow - (points[k].y - low.y) / (high.y - low.y) * (read.axisRow - topmost);
      EXPECT_NEAR(markers[k].first, across, 1.5) << "point " << k;
      EXPECT_NEAR(markers[k].second, down, 1.5) << "point " << k;
      const PictureCell& marker = cells.At(markers[k].first, markers[k].second);
      EXPECT_EQ(marker.foreground, 15);
      EXPECT_EQ(marker.background, 1);
    }
    EXPECT_GT(read.brailleDots, 100);  // the curve
  }
}

TEST(CellPicture, ALargerTerminalGivesAFinerPicture) {
  for (const Example& example : Examples()) {
    SCOPED_TRACE(example.graph.file);
    const ExampleGraphScreen screen(example.graph);
    const ReadGraph small = Read(DrawCellPicture(screen.picture(), 80, 25));
    const CellPicture cells = DrawCellPicture(screen.picture(), 240, 80);
    const ReadGraph large = Read(cells);
    SCOPED_TRACE(cells.Text());
    EXPECT_GT(large.brailleDots, 2 * small.brailleDots);
    EXPECT_GT(large.vertical.size(), small.vertical.size());
    EXPECT_GT(large.horizontal.size(), small.horizontal.size());
    EXPECT_TRUE(large.notNumbers.empty()) << testing::PrintToString(large.notNumbers);
    EXPECT_EQ(static_cast<int>(large.markers.size()), example.points);
  }
}

TEST(CellPicture, TitleKeepsItsCharactersAndEveryAdapterItsLabels) {
  for (const std::string adapter : {"cga", "ega", "hercules", "att", "pc3270"}) {
    SCOPED_TRACE(adapter);
    ExampleGraph cooling;
    cooling.file = "cooling.dat";
    cooling.form = 'A';
    cooling.adapter = adapter;
    cooling.title = "Température (°C) d'une tasse";
    const ExampleGraphScreen screen(cooling);
    const CellPicture cells = DrawCellPicture(screen.picture(), 80, 24);
    EXPECT_NE(cells.Row(0).find("Température (°C) d'une tasse"), std::string::npos) << cells.Text();
    const ReadGraph read = Read(cells);
    EXPECT_GE(read.vertical.size(), 4u) << cells.Text();
    EXPECT_GE(read.horizontal.size(), 4u) << cells.Text();
    EXPECT_TRUE(read.notNumbers.empty()) << testing::PrintToString(read.notNumbers);
    // Two colours: white on the background.
    EXPECT_EQ(cells.At(read.axisColumn, read.axisRow).foreground, 15);
  }
}

TEST(CellPicture, WithoutColoursOnlyTheBarIsMarked) {
  ExampleGraph cooling;
  cooling.file = "cooling.dat";
  cooling.form = 'D';
  const ExampleGraphScreen screen(cooling);
  const CellPicture cells = DrawCellPicture(screen.picture(), 80, 25);
  // Every SGR sequence: plain, reverse video on and off.
  const std::string plain = RenderCellPicture(cells, false);
  std::set<std::string> renditions;
  for (std::size_t at = plain.find("\x1b["); at != std::string::npos;
       at = plain.find("\x1b[", at + 1)) {
    const std::size_t end = plain.find_first_of("Hm", at);
    if (plain[end] == 'm') renditions.insert(plain.substr(at + 2, end - at - 2));
  }
  EXPECT_EQ(renditions, (std::set<std::string>{"0", "7", "27"}));
  const std::string colored = RenderCellPicture(cells, true);
  EXPECT_NE(colored.find("\x1b[97;44m"), std::string::npos);  // white on blue
}

}  // namespace
}  // namespace korval
