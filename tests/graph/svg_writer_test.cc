// The graph as an SVG drawing: its elements where the kit drew, read back by parsing the SVG.

#include "platform/svg_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graph/example_graph.h"
#include "graph/graph_png.h"

namespace korval {
namespace {

// An element of the drawing: its tag, its attributes and its text.
struct Element {
  std::string tag;
  std::map<std::string, std::string> attributes;
  std::string text;

  double Number(const std::string& name) const { return std::atof(attributes.at(name).c_str()); }
  bool Is(const std::string& what) const {
    const auto found = attributes.find("class");
    return found != attributes.end() && found->second == what;
  }
};

// The elements of an SVG drawing in their order; a text element's text without its tspans'.
std::vector<Element> Parse(const std::string& svg) {
  std::vector<Element> elements;
  const std::regex tag(R"(<([a-z]+)((?:\s+[a-zA-Z][a-zA-Z0-9-]*="[^"]*")*)\s*(/?)>)");
  const std::regex attribute(R"re(([a-zA-Z][a-zA-Z0-9-]*)="([^"]*)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tag); it != std::sregex_iterator();
       ++it) {
    Element element{(*it)[1], {}, {}};
    const std::string attributes = (*it)[2];
    for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      element.attributes[(*a)[1]] = (*a)[2];
    }
    if (element.tag == "text") {
      const std::size_t start = static_cast<std::size_t>(it->position() + it->length());
      element.text = svg.substr(start, svg.find('<', start) - start);
    }
    elements.push_back(std::move(element));
  }
  return elements;
}

std::vector<Element> Having(const std::vector<Element>& elements, const std::string& what) {
  std::vector<Element> found;
  for (const Element& element : elements) {
    if (element.Is(what)) found.push_back(element);
  }
  return found;
}

// The graph of cooling.dat on the CGA screen (640 x 200) with a title: the layout of the
// worked example of the graph dialogue.
ExampleGraph CoolingOnCga() {
  ExampleGraph cooling;
  cooling.file = "cooling.dat";
  cooling.form = 'A';
  cooling.adapter = "cga";
  cooling.title = "Cooling <water> & \"tea\"";
  return cooling;
}

TEST(SvgWriter, LinesAndTextsStandWhereTheKitDrewThem) {
  const ExampleGraphScreen screen(CoolingOnCga());
  const Framebuffer& picture = screen.picture();
  const std::vector<Element> svg = Parse(SvgOf(picture));
  ASSERT_FALSE(svg.empty());

  // The screen's pixels, shown at 4:3; background blue (colour 1).
  EXPECT_EQ(svg[0].tag, "svg");
  EXPECT_EQ(svg[0].attributes.at("viewBox"), "0 0 640 200");
  EXPECT_EQ(svg[0].attributes.at("width"), "640");
  EXPECT_EQ(svg[0].attributes.at("height"), "480");
  EXPECT_EQ(Having(svg, "background").at(0).attributes.at("fill"), "#0000AA");

  // The axes: the vertical one at column 40 from row 182 up to row 16, the horizontal one at
  // row 182 from column 40 to 623 (the kit's lines leave out their end pixel, 624).
  // The graph draws its axes twice.
  std::set<std::vector<double>> axes;
  for (const Element& line : Having(svg, "axis")) {
    axes.insert({line.Number("x1"), line.Number("y1"), line.Number("x2"), line.Number("y2")});
    EXPECT_EQ(line.attributes.at("stroke"), "#FFFFFF");
  }
  EXPECT_EQ(axes, (std::set<std::vector<double>>{{40, 182, 40, 16}, {40, 182, 624, 182}}));

  // Ticks, on the axes.
  const std::vector<Element> ticks = Having(svg, "tick");
  EXPECT_GT(ticks.size(), 30u);
  for (const Element& tick : ticks) {
    EXPECT_TRUE(tick.Number("x1") == 40 || tick.Number("y1") == 182);
  }

  // The title, escaped, centred in the bar, in the background's colour on white.
  const std::vector<Element> titles = Having(svg, "title");
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0].text, "Cooling &lt;water&gt; &amp; &quot;tea&quot;");
  EXPECT_NEAR(titles[0].Number("x") + titles[0].Number("textLength") / 2, 320, 3);
  EXPECT_EQ(titles[0].attributes.at("font-family"), "monospace");
  EXPECT_EQ(titles[0].attributes.at("fill"), "#0000AA");
  EXPECT_EQ(Having(svg, "bar").at(0).attributes.at("fill"), "#FFFFFF");

  // Every scale label is a number over the lit pixels of its glyphs: left of the vertical axis
  // or under the horizontal one.
  const std::vector<Element> labels = Having(svg, "label");
  EXPECT_GT(labels.size(), 20u);
  for (const Element& label : labels) {
    char* end = nullptr;
    std::strtod(label.text.c_str(), &end);
    EXPECT_EQ(*end, '\0') << label.text;
    const int left = static_cast<int>(label.Number("x"));
    const int right = static_cast<int>(label.Number("x") + label.Number("textLength"));
    const int bottom = static_cast<int>(label.Number("y"));
    EXPECT_TRUE(right <= 40 || bottom > 182) << label.text;
    int lit = 0;
    for (int y = bottom - 6; y < bottom; ++y) {
      for (int x = left; x < right; ++x) lit += picture.Pixel(x, y) != 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 4) << label.text << " at " << left << ", " << bottom;
  }

  // A circle (2 pixels wide each way, flat on CGA) at every point, over the pixels of its
  // symbol; the curve dotted in the plotting area.
  const std::vector<Element> markers = Having(svg, "marker");
  EXPECT_EQ(markers.size(), 20u);
  for (const Element& marker : markers) {
    EXPECT_EQ(marker.tag, "ellipse");
    EXPECT_EQ(marker.Number("rx"), 2);
    EXPECT_NEAR(marker.Number("ry"), 2 * 0.44 * 0.44, 0.01);
    const int x = static_cast<int>(marker.Number("cx"));
    const int y = static_cast<int>(marker.Number("cy"));
    // The symbol's pixels left and right of its centre, on its row or the next.
    EXPECT_TRUE(picture.Pixel(x - 1, y) != 0 || picture.Pixel(x - 1, y + 1) != 0) << x << ", " << y;
    EXPECT_TRUE(picture.Pixel(x + 1, y) != 0 || picture.Pixel(x + 1, y + 1) != 0) << x << ", " << y;
  }
  const std::vector<Element> curves = Having(svg, "curve");
  ASSERT_FALSE(curves.empty());
  for (const Element& curve : curves) {
    EXPECT_EQ(curve.attributes.at("stroke-dasharray"), "1 3");
    std::istringstream points(curve.attributes.count("points") ? curve.attributes.at("points")
                                                               : "");
    for (std::string point; points >> point;) {
      const double x = std::atof(point.c_str());
      const double y = std::atof(point.substr(point.find(',') + 1).c_str());
      EXPECT_TRUE(x >= 40 && x <= 623 && y >= 16 && y <= 182) << point;
    }
  }
}

TEST(SvgWriter, WrittenWholeOrNotAtAll) {
  TempFolder folder;
  const ExampleGraphScreen screen(CoolingOnCga());
  EXPECT_EQ(WriteGraphFiles(screen.picture(), {"", folder.Path("g.svg")}), "");
  EXPECT_EQ(TempFolder::Read(folder.Path("g.svg")), SvgOf(screen.picture()));
  const std::string failure =
      WriteGraphFiles(screen.picture(), {folder.Path("no/g.png"), folder.Path("no/g.svg")});
  EXPECT_NE(failure.find("cannot create " + folder.Path("no/g.png")), std::string::npos) << failure;
  EXPECT_NE(failure.find("\ncannot write " + folder.Path("no/g.svg") + ": "), std::string::npos)
      << failure;
}

}  // namespace
}  // namespace korval
