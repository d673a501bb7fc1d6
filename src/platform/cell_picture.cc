#include "platform/cell_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/bresenham.h"
#include "platform/terminal_screen.h"
#include "ui/characters.h"

namespace korval {
namespace {

// Which way a box-drawing character's lines leave its cell.
enum Arm : std::uint8_t { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

// The box-drawing character of a set of arms.
char32_t BoxCharacter(int arms) {
  static constexpr char32_t kBoxes[16] = {
      U' ',      U'\u2575', U'\u2577', U'\u2502', U'\u2574', U'\u2518', U'\u2510', U'\u2524',
      U'\u2576', U'\u2514', U'\u250C', U'\u251C', U'\u2500', U'\u2534', U'\u252C', U'\u253C'};
  return kBoxes[arms & 15];
}

// The Braille pattern dot of the dot at (x, y) of a cell's 2 x 4.
constexpr std::uint8_t kBrailleDots[4][2] = {
    {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
constexpr char32_t kBrailleBlank = 0x2800;

char32_t MarkerCharacter(Marker shape) {
  switch (shape) {
    case Marker::kPlus:
      return U'+';
    case Marker::kCross:
      return U'x';
    case Marker::kSquare:
      return U'\u25A1';
    case Marker::kFilledSquare:
      return U'\u25A0';
    case Marker::kDiamond:
      return U'\u25C6';
    case Marker::kY:
      return U'Y';
    case Marker::kStar:
      return U'*';
    case Marker::kCircle:
      return U'\u25CF';
    case Marker::kDot:
      return U'\u00B7';
    case Marker::kNone:
      break;
  }
  return U' ';
}

char32_t Superscript(char32_t ch) {
  switch (ch) {
    case U'-':
      return U'\u207B';
    case U'1':
      return U'\u00B9';
    case U'2':
      return U'\u00B2';
    case U'3':
      return U'\u00B3';
    default:
      return ch >= U'0' && ch <= U'9' ? U'\u2070' + (ch - U'0') : ch;
  }
}

// The standard palette colour nearest to `color` (a picture's palette is made of them).
int StandardColorOf(Rgb color) {
  const auto& palette = StandardPalette();
  int best = 0;
  int bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = palette[i].red - color.red;
    const int dg = palette[i].green - color.green;
    const int db = palette[i].blue - color.blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

// A monotone piecewise-linear map from pixel positions to cell positions (cell c covers
// [c, c + 1)), through knots added from left to right.
class CellMap {
 public:
  // A knot that does not go on from the last one in both directions is left out.
  void Add(double pixel, double cell) {
    if (!knots_.empty() && (pixel <= knots_.back().pixel || cell <= knots_.back().cell)) return;
    knots_.push_back({pixel, cell});
  }
  double operator()(double pixel) const {
    std::size_t i = 1;
    while (i + 1 < knots_.size() && pixel > knots_[i].pixel) ++i;
    const Knot& a = knots_[i - 1];
    const Knot& b = knots_[i];
    return a.cell + (pixel - a.pixel) * (b.cell - a.cell) / (b.pixel - a.pixel);
  }
  int Cell(double pixel) const { return static_cast<int>(std::floor((*this)(pixel))); }

 private:
  struct Knot {
    double pixel;
    double cell;
  };
  std::vector<Knot> knots_;
};

// The axes found in a record: a vertical and a horizontal line of an axis.
struct Axes {
  int column;  // the vertical axis's pixel column
  int top;     // its top
  int row;     // the horizontal axis's pixel row
};

std::optional<Axes> FindAxes(const PictureRecord& record) {
  std::optional<RecordedLine> vertical;
  std::optional<RecordedLine> horizontal;
  for (const RecordedLine& line : record.lines) {
    if (line.role != LineRole::kAxis) continue;
    if (line.x1 == line.x2 && !vertical) vertical = line;
    if (line.y1 == line.y2 && !horizontal) horizontal = line;
  }
  if (!vertical || !horizontal) return std::nullopt;
  return Axes{vertical->x1, std::min(vertical->y1, vertical->y2), horizontal->y1};
}

// The characters a text shows as in cells: an exponent mark as "10" and its exponent in
// superscript digits; a character that might not take exactly one cell as "?".
std::vector<char32_t> CellText(const RecordedText& text) {
  std::vector<char32_t> characters;
  ForEachCharacter(text.text, [&](char32_t ch) {
    characters.push_back(ch >= 0x20 && TakesOneCell(ch) ? ch : U'?');
  });
  ForEachCharacter(text.raised, [&](char32_t ch) { characters.push_back(Superscript(ch)); });
  return characters;
}

int TextPriority(TextRole role) {
  switch (role) {
    case TextRole::kTitle:
      return 0;
    case TextRole::kConsole:
      return 1;
    case TextRole::kExponentMark:
      return 2;
    case TextRole::kScaleLabel:
      return 3;
    case TextRole::kText:
      break;
  }
  return 4;
}

// Lines drawn as box-drawing characters: the strong ones stay over the curve's dots, the weak
// ones (zero lines, sticks) give way to them.
bool IsStrongLine(LineRole role) {
  return role == LineRole::kFrame || role == LineRole::kAxis || role == LineRole::kTick ||
         role == LineRole::kOther;
}

class CellPainter {
 public:
  CellPainter(const Framebuffer& picture, int columns, int rows)
      : picture_(picture),
        record_(picture.record()),
        cells_(columns, rows, StandardColorOf(picture.palette()[0])),
        count_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)),
        strongArms_(count_, 0),
        weakArms_(count_, 0),
        lineColors_(count_, 15),
        dots_(count_, 0),
        dotColors_(count_, 15),
        special_(count_, U'\0'),
        arrowX_(count_, 0),
        arrowY_(count_, 0),
        specialColors_(count_, 15),
        textCells_(count_, -1) {
    LayOut();
  }

  CellPicture Paint() {
    PaintBars();
    for (const RecordedLine& line : record_.lines) PaintLine(line);
    PlaceArrows();
    for (const RecordedMark& mark : record_.marks) PaintMark(mark);
    Compose();
    PaintTexts();
    return cells_;
  }

 private:
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cells_.columns()) +
           static_cast<std::size_t>(column);
  }
  int ColorOf(std::uint8_t index) const { return StandardColorOf(picture_.ColorOf(index)); }

  // The maps from pixels to cells. With axes: the row of a header bar (with the frame line
  // under it), then the plotting area from the vertical axis's top (in the middle of the
  // second row) down to the horizontal axis (in the middle of the third row from the bottom),
  // leaving a row for the labels under it and one for the frame; across, the labels left of
  // the vertical axis get the room of the widest of them after the frame's column.
  void LayOut() {
    const int columns = cells_.columns();
    const int rows = cells_.rows();
    const int width = picture_.width();
    const int height = picture_.height();
    columnOf_.Add(0, 0);
    rowOf_.Add(0, 0);
    const std::optional<Axes> axes = FindAxes(record_);
    if (axes && rows >= 6 && columns >= 20) {
      if (!record_.bars.empty()) rowOf_.Add(record_.bars.front().y2 + 2, 1);
      rowOf_.Add(axes->top, 1.5);
      rowOf_.Add(axes->row, rows - 2.5);
      int widest = 0;
      for (const RecordedText& text : record_.texts) {
        if (text.x + text.width <= axes->column && text.role != TextRole::kConsole) {
          widest = std::max(widest, static_cast<int>(CellText(text).size()));
        }
      }
      columnOf_.Add(axes->column, 1 + widest);
    }
    columnOf_.Add(width, columns);
    rowOf_.Add(height, rows);
  }

  void PaintBars() {
    for (const RecordedBar& bar : record_.bars) {
      for (int row = rowOf_.Cell(bar.y1); row <= rowOf_.Cell(bar.y2); ++row) {
        for (int column = columnOf_.Cell(bar.x1); column <= columnOf_.Cell(bar.x2); ++column) {
          if (!cells_.Contains(column, row)) continue;
          PictureCell& cell = cells_.At(column, row);
          cell.bar = true;
          cell.background = ColorOf(bar.color);
        }
      }
    }
  }

  void AddArm(int column, int row, int arm, bool strong, std::uint8_t color) {
    if (!cells_.Contains(column, row)) return;
    const std::size_t at = Index(column, row);
    (strong ? strongArms_ : weakArms_)[at] |= static_cast<std::uint8_t>(arm);
    if (strong || strongArms_[at] == 0) lineColors_[at] = ColorOf(color);
  }

  // A horizontal or vertical line as arms; a tick only marks the cell of its axis, with an
  // arm its way.
  void PaintStraightLine(const RecordedLine& line, bool strong) {
    const bool horizontal = line.y1 == line.y2;
    if (line.role == LineRole::kTick) {
      const int arm =
          horizontal ? (line.x2 < line.x1 ? kLeft : kRight) : (line.y2 < line.y1 ? kUp : kDown);
      AddArm(columnOf_.Cell(line.x1), rowOf_.Cell(line.y1), arm, strong, line.color);
      return;
    }
    if (horizontal) {
      const int row = rowOf_.Cell(line.y1);
      const int first = columnOf_.Cell(std::min(line.x1, line.x2));
      const int last = columnOf_.Cell(std::max(line.x1, line.x2));
      for (int column = first; column <= last; ++column) {
        const int arms = (column > first ? kLeft : 0) | (column < last ? kRight : 0);
        AddArm(column, row, arms, strong, line.color);
      }
    } else {
      const int column = columnOf_.Cell(line.x1);
      const int first = rowOf_.Cell(std::min(line.y1, line.y2));
      const int last = rowOf_.Cell(std::max(line.y1, line.y2));
      for (int row = first; row <= last; ++row) {
        const int arms = (row > first ? kUp : 0) | (row < last ? kDown : 0);
        AddArm(column, row, arms, strong, line.color);
      }
    }
  }

  void SetDot(int dotX, int dotY, std::uint8_t color) {
    const int column = dotX >> 1;
    const int row = dotY >> 2;
    if (dotX < 0 || dotY < 0 || !cells_.Contains(column, row)) return;
    const std::size_t at = Index(column, row);
    dots_[at] |= kBrailleDots[dotY & 3][dotX & 1];
    dotColors_[at] = ColorOf(color);
  }

  // A line in Braille dots, from dot to dot.
  void PaintDottedLine(const RecordedLine& line) {
    const auto dotX = [&](int x) { return static_cast<int>(std::floor(2 * columnOf_(x + 0.5))); };
    const auto dotY = [&](int y) { return static_cast<int>(std::floor(4 * rowOf_(y + 0.5))); };
    ForEachLinePoint(dotX(line.x1), dotY(line.y1), dotX(line.x2), dotY(line.y2),
                     [&](int x, int y) { SetDot(x, y, line.color); });
  }

  // An arrowhead's lines leave its tip backwards: the arrow points against their sum.
  void PaintArrow(const RecordedLine& line) {
    const int column = columnOf_.Cell(line.x1);
    const int row = rowOf_.Cell(line.y1);
    if (!cells_.Contains(column, row)) return;
    const std::size_t at = Index(column, row);
    arrowX_[at] += line.x2 - line.x1;
    arrowY_[at] += line.y2 - line.y1;
    specialColors_[at] = ColorOf(line.color);
  }

  // An arrowhead's character, in place of its axis's end: the stub of the axis beyond it goes.
  void PlaceArrows() {
    for (int row = 0; row < cells_.rows(); ++row) {
      for (int column = 0; column < cells_.columns(); ++column) {
        const std::size_t at = Index(column, row);
        const int dx = arrowX_[at];
        const int dy = arrowY_[at];
        if (dx == 0 && dy == 0) continue;
        int nextColumn = column;
        int nextRow = row;
        int backArm = 0;
        if (std::abs(dx) > std::abs(dy)) {
          special_[at] = dx < 0 ? U'>' : U'<';
          nextColumn += dx < 0 ? 1 : -1;
          backArm = dx < 0 ? kLeft : kRight;
        } else {
          special_[at] = dy > 0 ? U'^' : U'v';
          nextRow += dy > 0 ? -1 : 1;
          backArm = dy > 0 ? kDown : kUp;
        }
        if (cells_.Contains(nextColumn, nextRow) &&
            strongArms_[Index(nextColumn, nextRow)] == backArm) {
          strongArms_[Index(nextColumn, nextRow)] = 0;
        }
      }
    }
  }

  void PaintLine(const RecordedLine& line) {
    const bool straight = line.x1 == line.x2 || line.y1 == line.y2;
    if (line.role == LineRole::kArrow) {
      PaintArrow(line);
    } else if (line.role == LineRole::kPolyline || !straight) {
      PaintDottedLine(line);
    } else {
      PaintStraightLine(line, IsStrongLine(line.role));
    }
  }

  void PaintMark(const RecordedMark& mark) {
    const int column = columnOf_.Cell(mark.x + 0.5);
    const int row = rowOf_.Cell(mark.y + 0.5);
    if (!cells_.Contains(column, row)) return;
    const std::size_t at = Index(column, row);
    special_[at] = MarkerCharacter(mark.shape);
    specialColors_[at] = ColorOf(mark.color);
  }

  // Each cell shows the most important of what lies in it: a marker or arrowhead, a bar, a
  // strong line (joined with any weak one), the curve's dots, a weak line.
  void Compose() {
    for (int row = 0; row < cells_.rows(); ++row) {
      for (int column = 0; column < cells_.columns(); ++column) {
        const std::size_t at = Index(column, row);
        PictureCell& cell = cells_.At(column, row);
        if (special_[at] != U'\0') {
          cell.character = special_[at];
          cell.foreground = specialColors_[at];
        } else if (cell.bar) {
          cell.character = U' ';
        } else if (strongArms_[at] != 0) {
          cell.character = BoxCharacter(strongArms_[at] | weakArms_[at]);
          cell.foreground = lineColors_[at];
        } else if (dots_[at] != 0) {
          cell.character = kBrailleBlank + dots_[at];
          cell.foreground = dotColors_[at];
        } else if (weakArms_[at] != 0) {
          cell.character = BoxCharacter(weakArms_[at]);
          cell.foreground = lineColors_[at];
        }
      }
    }
  }

  // The columns a text may take on `row`: inside the frame's sides, unless the row is a bar's.
  std::pair<int, int> TextColumns(int row) const {
    int first = 0;
    int last = cells_.columns() - 1;
    if (cells_.At(0, row).bar) return {first, last};
    for (const RecordedLine& line : record_.lines) {
      if (line.role != LineRole::kFrame || line.x1 != line.x2) continue;
      const int column = columnOf_.Cell(line.x1);
      if (column == first) ++first;
      if (column == last) --last;
    }
    return {first, last};
  }

  // Whether a text is shown within the columns of `row`; with `alike`, a text of its role and
  // anchor.
  bool Taken(int row, int firstColumn, int lastColumn, const RecordedText* alike) const {
    if (row < 0 || row >= cells_.rows()) return false;
    for (int column = std::max(firstColumn, 0);
         column <= std::min(lastColumn, cells_.columns() - 1); ++column) {
      const int placed = textCells_[Index(column, row)];
      if (placed < 0) continue;
      if (!alike) return true;
      const RecordedText& other = record_.texts[static_cast<std::size_t>(placed)];
      if (other.role == alike->role && other.anchor == alike->anchor) return true;
    }
    return false;
  }

  void PaintText(std::size_t index) {
    const RecordedText& text = record_.texts[index];
    std::vector<char32_t> characters = CellText(text);
    if (characters.empty()) return;
    // Console text keeps its place on the console's grid of cells, laid over the whole picture.
    const bool console = text.role == TextRole::kConsole;
    const auto column = [&](double x) {
      return console ? static_cast<int>(std::floor(x * cells_.columns() / picture_.width() + 0.5))
                     : columnOf_.Cell(x);
    };
    const int row =
        console
            ? static_cast<int>(std::floor(text.y * cells_.rows() / double(picture_.height()) + 0.5))
            : rowOf_.Cell(text.y + text.height / 2.0);
    if (row < 0 || row >= cells_.rows()) return;
    const int length = static_cast<int>(characters.size());
    int first = column(text.x);
    if (!console && text.anchor == TextAnchor::kEnd) {
      first = column(text.x + text.width - 1) - length + 1;
    } else if (!console && text.anchor == TextAnchor::kCentre) {
      first = static_cast<int>(std::lround(columnOf_(text.x + text.width / 2.0) - length / 2.0));
    }
    const auto [leftmost, rightmost] = TextColumns(row);
    first = std::max(leftmost, std::min(first, rightmost - length + 1));
    const int last = std::min(rightmost, first + length - 1);
    if (last < first) return;
    // A blank between texts on a row; labels of one kind not on neighbouring rows.
    if (Taken(row, first - 1, last + 1, nullptr) || Taken(row - 1, first, last, &text) ||
        Taken(row + 1, first, last, &text)) {
      return;
    }
    for (int c = first; c <= last; ++c) {
      PictureCell& cell = cells_.At(c, row);
      cell.character = characters[static_cast<std::size_t>(c - first)];
      cell.foreground = ColorOf(text.color);
      textCells_[Index(c, row)] = static_cast<int>(index);
    }
  }

  // Texts by importance, each kind in the order drawn.
  void PaintTexts() {
    std::vector<std::size_t> order(record_.texts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const int first = TextPriority(record_.texts[a].role);
      const int second = TextPriority(record_.texts[b].role);
      return first != second ? first < second : a < b;
    });
    for (const std::size_t index : order) PaintText(index);
  }

  const Framebuffer& picture_;
  const PictureRecord& record_;
  CellPicture cells_;
  std::size_t count_;
  CellMap columnOf_;
  CellMap rowOf_;
  std::vector<std::uint8_t> strongArms_;
  std::vector<std::uint8_t> weakArms_;
  std::vector<int> lineColors_;
  std::vector<std::uint8_t> dots_;
  std::vector<int> dotColors_;
  std::vector<char32_t> special_;  // a marker or an arrowhead
  std::vector<int> arrowX_;        // the sums of the arrowhead lines leaving a cell
  std::vector<int> arrowY_;
  std::vector<int> specialColors_;
  std::vector<int> textCells_;  // the index of the text shown, or -1
};

}  // namespace

CellPicture::CellPicture(int columns, int rows, int background)
    : columns_(columns),
      rows_(rows),
      cells_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows),
             PictureCell{U' ', 15, background, false}) {}

std::string CellPicture::Row(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) text += EncodeUtf8(At(column, row).character);
  return text;
}

std::string CellPicture::Text() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) text += Row(row) + "\n";
  return text;
}

CellPicture DrawCellPicture(const Framebuffer& picture, int columns, int rows) {
  return CellPainter(picture, std::max(columns, 1), std::max(rows, 1)).Paint();
}

std::string RenderCellPicture(const CellPicture& cells, bool colors) {
  std::string out = "\x1b[0m";
  for (int row = 0; row < cells.rows(); ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    std::optional<PictureCell> pen;
    for (int column = 0; column < cells.columns(); ++column) {
      const PictureCell& cell = cells.At(column, row);
      if (colors) {
        if (!pen || pen->foreground != cell.foreground || pen->background != cell.background) {
          out += SelectGraphicRendition(cell.foreground, cell.background);
        }
      } else if (!pen || pen->bar != cell.bar) {
        out += cell.bar ? "\x1b[7m" : "\x1b[27m";
      }
      pen = cell;
      out += EncodeUtf8(cell.character);
    }
  }
  out += "\x1b[0m";
  return out;
}

}  // namespace korval
