#include "platform/terminal_screen.h"

#include <algorithm>
#include <vector>

namespace korval {
namespace {

// The palette index's low three bits are blue, green, red; ANSI numbers them red, green, blue.
constexpr int kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string ColorParameter(int color, int normalBase, int brightBase, int defaultCode) {
  if (color < 0) return std::to_string(defaultCode);
  const int base = (color & 8) != 0 ? brightBase : normalBase;
  return std::to_string(base + kDosToAnsi[color & 7]);
}

// What the terminal is sent for a character of the shadow screen.
char32_t Glyph(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return U' ';
  return TakesOneCell(c) ? c : U'?';
}

// Greedy word wrap to `width` columns; a word longer than a line is cut.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    std::string_view word = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    while (!word.empty()) {
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(line);
        line.clear();
      }
      if (!line.empty()) line += ' ';
      const std::size_t fits = std::min(word.size(), width - line.size());
      line += word.substr(0, fits);
      word.remove_prefix(fits);
      if (!word.empty()) {
        lines.push_back(line);
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

bool TakesOneCell(char32_t c) {
  return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x250 && c != 0xAD) ||
         (c >= 0x2500 && c < 0x25A0);
}

std::string SelectGraphicRendition(int text, int background) {
  return "\x1b[" + ColorParameter(text, 30, 90, 39) + ";" +
         ColorParameter(background, 40, 100, 49) + "m";
}

std::string TerminalScreen::TakeOutput() {
  std::string out;
  out.swap(output_);
  return out;
}

void TerminalScreen::SyncPen(int text, int background) {
  if (text == penText_ && background == penBackground_) return;
  output_ += SelectGraphicRendition(text, background);
  penText_ = text;
  penBackground_ = background;
}

void TerminalScreen::EmitCursorPosition(int column, int row) {
  output_ += "\x1b[" + std::to_string(marginRows_ + row - firstShownRow_ + 1) + ";" +
             std::to_string(marginColumns_ + column) + "H";
}

void TerminalScreen::EmitCursorMove(char32_t control) {
  if (marginColumns_ == 0) {
    output_ += static_cast<char>(control);
  } else {
    EmitCursorPosition(shadow_.column(), shadow_.row());
  }
}

void TerminalScreen::Put(char32_t character) {
  if (!shown_) {
    shadow_.Put(character);
    return;
  }
  switch (character) {
    case U'\n': {
      const int rowBefore = shadow_.row();
      FollowLineFeed(rowBefore, shadow_.Put(character));
      return;
    }
    case U'\r':
    case U'\b':
      shadow_.Put(character);
      EmitCursorMove(character);
      return;
    case U'\a':
      output_ += '\a';
      return;
    default:
      break;
  }
  SyncPenToShadow();
  output_ += EncodeUtf8(Glyph(character));
  const int rowBefore = shadow_.row();
  const bool lastColumn = shadow_.column() == kScreenColumns;
  const bool scrolled = shadow_.Put(character);
  // The wrap after column 80, written out: the terminal's own wrap is off.
  if (lastColumn) {
    FollowLineFeed(rowBefore, scrolled);
    EmitCursorMove(U'\r');
  }
}

void TerminalScreen::FollowLineFeed(int rowBefore, bool scrolled) {
  if (rowBefore != lastShownRow()) {
    output_ += '\n';
    return;
  }
  // On the window's last row the terminal scrolls the window's rows up.
  if (scrolled && !sideMargins_) {
    // It fills the new row with the pen's background, as the shadow fills its new row.
    SyncPenToShadow();
    output_ += '\n';
    return;
  }
  if (!scrolled) ++firstShownRow_;  // the window moves down with the cursor
  // The new row across the whole terminal in its own colours, then the screen's row drawn.
  SyncPen(kDefaultColor, kDefaultColor);
  output_ += '\n';
  DrawRow(lastShownRow());
  EmitCursorPosition(shadow_.column(), shadow_.row());
}

void TerminalScreen::FollowCursor() {
  const int row = shadow_.row();
  int first = firstShownRow_;
  if (row < first) first = row;
  if (row > lastShownRow()) first = row - shownRows_ + 1;
  if (first == firstShownRow_) return;
  firstShownRow_ = first;
  DrawShownRows();
}

void TerminalScreen::Write(std::string_view utf8) {
  ForEachCharacter(utf8, [this](char32_t c) { Put(c); });
}

void TerminalScreen::Clear() {
  shadow_.Clear();
  if (!shown_) return;
  firstShownRow_ = 1;
  SyncPenToShadow();
  if (!anyMargin_) {
    output_ += "\x1b[2J\x1b[H";
    return;
  }
  // Erasing the whole terminal would colour the margin: the screen's rows one by one.
  for (int row = 1; row <= shownRows_; ++row) {
    EmitCursorPosition(1, row);
    output_ += "\x1b[" + std::to_string(kScreenColumns) + "X";
  }
  EmitCursorPosition(1, 1);
}

void TerminalScreen::ClearToEndOfLine() {
  shadow_.ClearToEndOfLine();
  if (!shown_) return;
  SyncPenToShadow();
  if (sideMargins_) {
    output_ += "\x1b[" + std::to_string(kScreenColumns - shadow_.column() + 1) + "X";
  } else {
    output_ += "\x1b[K";
  }
}

void TerminalScreen::MoveCursor(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  shadow_.MoveCursor(column, row);
  if (!shown_) return;
  FollowCursor();
  EmitCursorPosition(column, row);
}

void TerminalScreen::SetColors(int text, int background) {
  shadow_.SetColors(text, background);
}

void TerminalScreen::Repaint(const TerminalSize& size) {
  // A terminal that does not tell its size is taken to be the screen's size.
  const int columns = size.columns > 0 ? size.columns : kScreenColumns;
  const int rows = size.rows > 0 ? size.rows : kScreenRows;
  if (columns < kScreenColumns || rows < kLeastShownRows) {
    ShowSizeNotice(size);
    return;
  }
  shown_ = true;
  shownRows_ = std::min(rows, kScreenRows);
  marginColumns_ = (columns - kScreenColumns) / 2;
  marginRows_ = (rows - shownRows_) / 2;
  sideMargins_ = columns > kScreenColumns;
  anyMargin_ = sideMargins_ || rows > shownRows_;
  firstShownRow_ = std::clamp(firstShownRow_, 1, kScreenRows - shownRows_ + 1);
  firstShownRow_ = std::clamp(firstShownRow_, shadow_.row() - shownRows_ + 1, shadow_.row());
  // Plain attributes, cursor shown, own line wrap off, scroll region the screen's rows (which
  // also moves the cursor home).
  output_ += "\x1b[0m\x1b[?25h\x1b[?7l\x1b[" + std::to_string(marginRows_ + 1) + ";" +
             std::to_string(marginRows_ + shownRows_) + "r";
  penText_ = kDefaultColor;
  penBackground_ = kDefaultColor;
  DrawShownRows();
}

void TerminalScreen::DrawShownRows() {
  // After the erase every cell is a blank in the pen's colours; only the others are drawn. A
  // margin keeps the terminal's own colours.
  if (anyMargin_) {
    SyncPen(kDefaultColor, kDefaultColor);
  } else {
    SyncPenToShadow();
  }
  output_ += "\x1b[2J";
  const ScreenCell blank{U' ', penText_, penBackground_};
  int nextColumn = 0;
  int nextRow = 0;
  for (int row = firstShownRow_; row <= lastShownRow(); ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = shadow_.cell(column, row);
      if (cell == blank) continue;
      if (column != nextColumn || row != nextRow) EmitCursorPosition(column, row);
      SyncPen(cell.text, cell.background);
      output_ += EncodeUtf8(Glyph(cell.character));
      nextColumn = column + 1;
      nextRow = row;
    }
  }
  SyncPenToShadow();
  EmitCursorPosition(shadow_.column(), shadow_.row());
}

void TerminalScreen::DrawRow(int row) {
  EmitCursorPosition(1, row);
  for (int column = 1; column <= kScreenColumns; ++column) {
    const ScreenCell& cell = shadow_.cell(column, row);
    SyncPen(cell.text, cell.background);
    output_ += EncodeUtf8(Glyph(cell.character));
  }
}

void TerminalScreen::ShowSizeNotice(const TerminalSize& size) {
  shown_ = false;
  output_ += "\x1b[0m\x1b[r\x1b[?25l\x1b[2J";
  penText_ = kDefaultColor;
  penBackground_ = kDefaultColor;
  const std::string notice =
      "KORVAL needs a terminal of at least " + std::to_string(kScreenColumns) + " columns and " +
      std::to_string(kLeastShownRows) + " rows (this one is " + std::to_string(size.columns) + "x" +
      std::to_string(size.rows) + "). Please enlarge it.";
  const int columns = std::max(size.columns, 1);
  const int rows = std::max(size.rows, 1);
  const std::vector<std::string> lines = WrapWords(notice, static_cast<std::size_t>(columns));
  const int top = std::max(1, (rows - static_cast<int>(lines.size())) / 2 + 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int column = std::max(1, (columns - static_cast<int>(lines[i].size())) / 2 + 1);
    EmitCursorPosition(column, top + static_cast<int>(i));
    output_ += lines[i];
  }
}

}  // namespace korval
