/*
 * Renders a Framebuffer's recorded drawing operations, not its pixels, as an SVG document and
 * writes it to a file. SvgBuilder appends to one string in painter's order: background, filled
 * bars, lines and markers in a group shifted half a pixel so strokes sit on pixel centres, then
 * texts on top. Colours come from the framebuffer's palette by index, line patterns become dash
 * arrays, and texts are fitted to their recorded boxes with textLength. The viewBox uses the
 * framebuffer's own pixel size while the width and height attributes give a 4:3 shape.
 */
#include "platform/svg_writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/file_replacement.h"
#include "ui/characters.h"

namespace korval {
namespace {

// The font's capital letters are the texts' height; a monospace font's are about 0.72 of its
// size.
constexpr double kCapitalsPerSize = 0.72;

std::string Hex(Rgb color) {
  char text[8];
  // Two uppercase hex digits per channel: {255, 128, 0} gives "#FF8000".
  std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red, color.green, color.blue);
  return text;
}

std::string Number(double value) {
  char text[32];
  // %g keeps at most six significant digits and drops trailing zeros: 12.5 stays "12.5", 2.0
  // becomes "2".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Text for XML: markup characters escaped, control characters (not allowed) left out.
std::string Escaped(std::string_view text) {
  std::string escaped;
  ForEachCharacter(text, [&](char32_t ch) {
    switch (ch) {
      case U'&':
        escaped += "&amp;";
        break;
      case U'<':
        escaped += "&lt;";
        break;
      case U'>':
        escaped += "&gt;";
        break;
      case U'"':
        escaped += "&quot;";
        break;
      default:
        // Characters below 0x20 and DEL are dropped; everything else is written back as UTF-8.
        if (ch >= 0x20 && ch != 0x7F) escaped += EncodeUtf8(ch);
        break;
    }
  });
  return escaped;
}

int CharacterCount(std::string_view text) {
  int count = 0;
  // Counts characters as ForEachCharacter decodes them, not bytes.
  ForEachCharacter(text, [&](char32_t) { ++count; });
  return count;
}

const char* LineClass(LineRole role) {
  switch (role) {
    case LineRole::kFrame:
      return "frame";
    case LineRole::kAxis:
      return "axis";
    case LineRole::kTick:
      return "tick";
    case LineRole::kArrow:
      return "arrow";
    case LineRole::kZeroLine:
      return "zero-line";
    case LineRole::kPolyline:
      return "curve";
    case LineRole::kStick:
      return "stick";
    case LineRole::kOther:
      break;
  }
  // kOther, and any value not listed, gets the generic class.
  return "line";
}

const char* TextClass(TextRole role) {
  switch (role) {
    case TextRole::kTitle:
      return "title";
    case TextRole::kScaleLabel:
      return "label";
    case TextRole::kExponentMark:
      return "exponent";
    case TextRole::kConsole:
      return "console";
    case TextRole::kText:
      break;
  }
  return "text";
}

// A line pattern as dashes: the lengths of its runs of set and clear pixels, from the start of
// a run of set ones, over one repetition of the pattern.
std::string DashArray(std::uint8_t pattern) {
  // Pixel k of the pattern is bit 7 - k.
  const auto set = [&](int k) { return ((pattern >> (7 - (k & 7))) & 1) != 0; };
  // Moves to the first set pixel whose cyclic predecessor is clear, so the array starts with a
  // dash; for 0x0F (00001111) that is pixel 4.
  int start = 0;
  while (start < 8 && !(set(start) && !set(start + 7))) ++start;
  std::vector<int> runs;
  // Run lengths over eight pixels from start, wrapping round: 0xCC (11001100) gives 2 2 2 2.
  for (int k = 0; k < 8; ++k) {
    if (k == 0 || set(start + k) != set(start + k - 1)) runs.push_back(0);
    ++runs.back();
  }
  // A run list made of its first half repeated is cut to that half: 2 2 2 2 becomes 2 2, while 4 4
  // stays because two runs are the fewest kept.
  while (runs.size() % 2 == 0 && runs.size() > 2 &&
         std::equal(runs.begin(), runs.begin() + static_cast<long>(runs.size() / 2),
                    runs.begin() + static_cast<long>(runs.size() / 2))) {
    runs.resize(runs.size() / 2);
  }
  std::string dashes;
  for (const int run : runs) dashes += (dashes.empty() ? "" : " ") + std::to_string(run);
  return dashes;
}

class SvgBuilder {
 public:
  explicit SvgBuilder(const Framebuffer& picture) : picture_(picture) {}

  std::string Build() {
    const int width = picture_.width();
    // A 640 by 200 framebuffer gives a 640 by 480 document with viewBox 0 0 640 200;
    // preserveAspectRatio none lets the rows stretch to fit.
    const int height = picture_.height();
    // Shown 4:3: as wide as the screen has pixels, three quarters of that high.
    out_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        std::to_string(width) + "\" height=\"" + std::to_string(width * 3 / 4) +
        "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
        "\" preserveAspectRatio=\"none\">\n";
    // out_ was assigned, not appended to, so each Build starts fresh; palette index 0 first covers
    // the whole picture.
    out_ += "<rect class=\"background\" x=\"0\" y=\"0\" width=\"" + std::to_string(width) +
            "\" height=\"" + std::to_string(height) + "\" fill=\"" + Color(0) + "\"/>\n";
    const PictureRecord& record = picture_.record();
    for (const RecordedBar& bar : record.bars) {
      // Bar corners are inclusive pixels, hence the + 1: x1 3 to x2 5 is 3 wide.
      out_ += "<rect class=\"bar\" x=\"" + std::to_string(bar.x1) + "\" y=\"" +
              std::to_string(bar.y1) + "\" width=\"" + std::to_string(bar.x2 - bar.x1 + 1) +
              "\" height=\"" + std::to_string(bar.y2 - bar.y1 + 1) + "\" fill=\"" +
              Color(bar.color) + "\"/>\n";
    }
    // Pixel (x, y) has its centre at (x + 0.5, y + 0.5).
    out_ += "<g transform=\"translate(0.5 0.5)\" fill=\"none\" stroke-width=\"1\">\n";
    // Lines and marks share the shifted group; bars and texts use the pixel grid unshifted.
    AddLines(record.lines);
    for (const RecordedMark& mark : record.marks) AddMark(mark);
    out_ += "</g>\n";
    for (const RecordedText& text : record.texts) AddText(text);
    out_ += "</svg>\n";
    return out_;
  }

 private:
  std::string Color(std::uint8_t index) const { return Hex(picture_.ColorOf(index)); }

  std::string Stroke(std::uint8_t color, std::uint8_t pattern) const {
    std::string stroke = " stroke=\"" + Color(color) + "\"";
    // 0xFF (every pixel set) and 0 both draw a solid line.
    if (pattern != 0xFF && pattern != 0) {
      stroke += " stroke-dasharray=\"" + DashArray(pattern) + "\"";
    }
    return stroke;
  }

  // Lines; the segments of a polyline that follow on from each other make one polyline.
  void AddLines(const std::vector<RecordedLine>& lines) {
    for (std::size_t i = 0; i < lines.size();) {
      const RecordedLine& line = lines[i];
      std::size_t end = i + 1;
      if (line.role == LineRole::kPolyline) {
        // Segments join only while role, colour and pattern agree and each starts where the
        // previous one ended: (0,0)-(5,3) then (5,3)-(9,1) become points "0,0 5,3 9,1".
        while (end < lines.size() && lines[end].role == LineRole::kPolyline &&
               lines[end].color == line.color && lines[end].pattern == line.pattern &&
               lines[end].x1 == lines[end - 1].x2 && lines[end].y1 == lines[end - 1].y2) {
          ++end;
        }
      }
      const std::string attributes =
          std::string(" class=\"") + LineClass(line.role) + "\"" + Stroke(line.color, line.pattern);
      // A lone segment of any role stays a line element.
      if (end - i == 1) {
        out_ += "<line" + attributes + " x1=\"" + std::to_string(line.x1) + "\" y1=\"" +
                std::to_string(line.y1) + "\" x2=\"" + std::to_string(line.x2) + "\" y2=\"" +
                std::to_string(line.y2) + "\"/>\n";
      } else {
        out_ += "<polyline" + attributes + " points=\"" + std::to_string(line.x1) + "," +
                std::to_string(line.y1);
        for (std::size_t k = i; k < end; ++k) {
          out_ += " " + std::to_string(lines[k].x2) + "," + std::to_string(lines[k].y2);
        }
        out_ += "\"/>\n";
      }
      i = end;
    }
  }

  void AddMark(const RecordedMark& mark) {
    const std::string x = std::to_string(mark.x);
    const std::string y = std::to_string(mark.y);
    const double rx = mark.radiusX;
    const double ry = mark.radiusY;
    // Markers are drawn solid, since the pattern 0xFF gives no dash array.
    const std::string stroke = " class=\"marker\"" + Stroke(mark.color, 0xFF);
    const auto path = [&](const std::string& d) {
      out_ += "<path" + stroke + " d=\"" + d + "\"/>\n";
    };
    const auto at = [&](double dx, double dy) {
      return Number(mark.x + dx) + "," + Number(mark.y + dy);
    };
    // kSquare is an outline, kFilledSquare and kDot add a fill in the stroke colour, kStar is the
    // cross plus a horizontal bar, kY joins two upper arms at the centre above a stem, and kNone
    // draws nothing.
    switch (mark.shape) {
      case Marker::kCircle:
        out_ += "<ellipse" + stroke + " cx=\"" + x + "\" cy=\"" + y + "\" rx=\"" + Number(rx) +
                "\" ry=\"" + Number(ry) + "\"/>\n";
        break;
      case Marker::kSquare:
      case Marker::kFilledSquare:
      case Marker::kDot:
        out_ += "<rect" + stroke + " x=\"" + Number(mark.x - rx) + "\" y=\"" + Number(mark.y - ry) +
                "\" width=\"" + Number(2 * rx) + "\" height=\"" + Number(2 * ry) + "\"" +
                (mark.shape == Marker::kSquare ? "" : " fill=\"" + Color(mark.color) + "\"") +
                "/>\n";
        break;
      case Marker::kPlus:
        path("M" + at(-rx, 0) + "H" + Number(mark.x + rx) + "M" + at(0, -ry) + "V" +
             Number(mark.y + ry));
        break;
      case Marker::kCross:
        path("M" + at(-rx, -ry) + "L" + at(rx, ry) + "M" + at(-rx, ry) + "L" + at(rx, -ry));
        break;
      case Marker::kStar:
        path("M" + at(-rx, -ry) + "L" + at(rx, ry) + "M" + at(-rx, ry) + "L" + at(rx, -ry) + "M" +
             at(-rx, 0) + "H" + Number(mark.x + rx));
        break;
      case Marker::kDiamond:
        path("M" + at(-rx, 0) + "L" + at(0, -ry) + "L" + at(rx, 0) + "L" + at(0, ry) + "Z");
        break;
      case Marker::kY:
        path("M" + at(-rx, -ry) + "L" + at(0, 0) + "L" + at(rx, -ry) + "M" + at(0, 0) + "V" +
             Number(mark.y + ry));
        break;
      case Marker::kNone:
        break;
    }
  }

  // A text's box holds its capitals; the baseline is the box's bottom. An exponent mark's box
  // also holds the exponent, raised by half the height of the capitals and right-aligned at the
  // end of the box.
  void AddText(const RecordedText& text) {
    const int characters = CharacterCount(text.text);
    const int raised = CharacterCount(text.raised);
    const bool exponent = raised > 0;
    // With an exponent the capitals take two thirds of the box height, by integer division,
    // leaving room for the raised part.
    const int capitals = exponent ? text.height * 2 / 3 : text.height;
    // Capitals 9 high need a font size of 9 / 0.72 = 12.5.
    const double size = capitals / kCapitalsPerSize;
    // A glyph is as wide as two thirds of its advance, the rest is the gap after it: a text of
    // n characters is advance * n - advance / 3 wide. The font's glyphs advance as far as their
    // capitals are high.
    const double advance =
        exponent ? capitals : 3.0 * text.width / (3.0 * std::max(characters, 1) - 1.0);
    // advance solves width = advance * n - advance / 3: a box 17 wide holding 3 characters gives
    // 51 / 8 = 6.375, and max keeps the divisor at 2 or more for an empty text.
    const double mainWidth = advance * characters - advance / 3;
    // A plain text is stretched to exactly its box width; the main part of an exponent mark gets
    // only its own computed width.
    out_ += "<text class=\"" + std::string(TextClass(text.role)) + "\" x=\"" +
            std::to_string(text.x) + "\" y=\"" + std::to_string(text.y + text.height) +
            "\" font-family=\"monospace\" font-size=\"" + Number(size) + "\" textLength=\"" +
            Number(exponent ? mainWidth : text.width) +
            "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + Color(text.color) + "\">" +
            Escaped(text.text);
    if (exponent) {
      // Box height 12 gives capitals 8 and advance 8, so a raised "3" is 8 - 8/3 ≈ 5.33 wide, ends
      // at x + width, and has its baseline 4 above the box's bottom.
      const double raisedWidth = advance * raised - advance / 3;
      out_ += "<tspan x=\"" + Number(text.x + text.width - raisedWidth) + "\" y=\"" +
              std::to_string(text.y + text.height - text.height / 3) + "\" textLength=\"" +
              Number(raisedWidth) + "\">" + Escaped(text.raised) + "</tspan>";
    }
    out_ += "</text>\n";
  }

  // Only a reference is held, so the framebuffer must outlive the builder; SvgOf uses it within
  // one expression.
  const Framebuffer& picture_;
  std::string out_;
};

}  // namespace

std::string SvgOf(const Framebuffer& picture) {
  return SvgBuilder(picture).Build();
}

std::optional<std::string> WriteSvg(const Framebuffer& picture, const std::string& path) {
  // ReplaceFileContents reports a failure as a message, returned here with the path in front;
  // nullopt means the file was written.
  if (const auto failure = ReplaceFileContents(path, SvgOf(picture))) {
    return "cannot write " + path + ": " + *failure;
  }
  return std::nullopt;
}

}  // namespace korval
