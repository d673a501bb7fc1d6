#pragma once

#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace korval {

// One character cell of a picture drawn with characters. Colours are numbers of the standard
// 16-colour palette.
struct PictureCell {
  char32_t character = U' ';
  int foreground = 15;
  int background = 0;
  bool bar = false;  // part of a filled bar (a header), shown inverted without colours
};

// A picture drawn with characters on columns x rows cells.
class CellPicture {
 public:
  CellPicture(int columns, int rows, int background);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Cells count from 0.
  const PictureCell& At(int column, int row) const { return cells_[Index(column, row)]; }
  PictureCell& At(int column, int row) { return cells_[Index(column, row)]; }
  bool Contains(int column, int row) const {
    return column >= 0 && row >= 0 && column < columns_ && row < rows_;
  }

  // A row's characters as UTF-8, and all rows, each ended by '\n'.
  std::string Row(int row) const;
  std::string Text() const;

 private:
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }

  int columns_;
  int rows_;
  std::vector<PictureCell> cells_;
};

// The picture drawn again with characters from what its record says was drawn on it, not by
// shrinking its pixels, filling columns x rows cells:
// - texts (title, scale labels, exponent marks as "10" with the exponent in superscript
//   digits) as characters at their places: a scale label beside its tick, a title centred;
//   where texts would meet (no blank between them on a row, or labels of one axis on
//   neighbouring rows) the later or less important one is left out;
// - horizontal and vertical lines (frames, axes, ticks, zero lines) as box-drawing
//   characters, joined where they meet, and the arrowheads of the axes as ^ and >;
// - polylines (the curve) and slanting lines in Braille dots, 2 x 4 to a cell;
// - point symbols as one marker character each (a circle as ●), drawn over the dots;
// - header bars as cells in the bar's colour.
// The axes' surroundings keep their room: a header bar takes the top row, the labels left of
// the vertical axis get as many columns as the widest of them needs, and the labels under the
// horizontal axis a row of their own; the plotting area between the axes is mapped linearly
// onto the cells left. A picture without a record (or without axes) is mapped linearly whole.
CellPicture DrawCellPicture(const Framebuffer& picture, int columns, int rows);

// The terminal bytes that show `cells` from the terminal's top-left corner: with the colours
// of the 16-colour palette (SGR, as the text screen writes them), or without any colour, bars
// then in reverse video. Ends with SGR 0.
std::string RenderCellPicture(const CellPicture& cells, bool colors);

}  // namespace korval
