#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korval {

// The symbols a point can be marked with.
enum class Marker {
  kNone,
  kPlus,
  kCross,
  kSquare,
  kFilledSquare,
  kDiamond,
  kY,
  kStar,
  kCircle,
  kDot,  // one pixel; a polyline of dots is never joined by lines
};

// What a line of a picture belongs to.
enum class LineRole {
  kFrame,     // a window's border
  kAxis,      // the line of an axis
  kTick,      // a tick mark on an axis
  kArrow,     // an arrowhead at the end of an axis
  kZeroLine,  // the line x = 0 or y = 0 across the plotting area
  kPolyline,  // a line between two points of a point set (the fitted curve)
  kStick,     // a vertical stick from a baseline to a point
  kOther,
};

// What a text of a picture is.
enum class TextRole {
  kTitle,         // a window's header
  kScaleLabel,    // the value of a tick
  kExponentMark,  // "10" with the power of ten of an axis's labels raised after it
  kText,          // any other text in the picture's font
  kConsole,       // console text drawn over the picture
};

// Which point of a text keeps its place when the text is set in other letters than the
// picture's (wider or narrower): its start, its middle or its end.
enum class TextAnchor { kStart, kCentre, kEnd };

// Positions are the screen's pixels, (0, 0) the top-left corner; colours are palette indices.
struct RecordedLine {
  int x1, y1, x2, y2;
  std::uint8_t color;
  std::uint8_t pattern;  // eight pixels, the most significant bit first; 0xFF is solid
  LineRole role;
};

struct RecordedText {
  std::string text;    // UTF-8
  std::string raised;  // set smaller and higher after the text (an exponent); mostly empty
  int x, y;            // the top-left corner of the box the text covers
  int width, height;
  std::uint8_t color;
  TextRole role;
  TextAnchor anchor;
};

struct RecordedMark {
  int x, y;                 // the centre
  double radiusX, radiusY;  // half its width and height
  Marker shape;
  std::uint8_t color;
};

// A filled rectangle, both corners included (a header bar).
struct RecordedBar {
  int x1, y1, x2, y2;
  std::uint8_t color;
};

// What was drawn on a picture, by what it means: beside the pixels, for the presenters that
// show a picture with characters or as a vector drawing. Kept in the order drawn.
struct PictureRecord {
  std::vector<RecordedLine> lines;
  std::vector<RecordedText> texts;
  std::vector<RecordedMark> marks;
  std::vector<RecordedBar> bars;
};

}  // namespace korval
