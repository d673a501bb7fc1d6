/*
 * Applies written text to the 80 x 25 cell grid: Write decodes UTF-8 and hands each character to
 * Put, which handles CR, LF, BS and BEL, blanks other control characters, stores the rest with the
 * current colours and advances the cursor. Scrolling happens only in LineFeed, and Put passes its
 * result back to the caller.
 */
#include "ui/text_screen.h"

namespace korval {

bool TextScreen::LineFeed() {
  if (row_ < kScreenRows) {
    ++row_;
    return false;
  }
  // Rows 2..25 move up one and row 25 is filled with blanks in the current colours; the cursor
  // stays on row 25.
  for (int r = 1; r < kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) cells_[Index(c, r)] = cells_[Index(c, r + 1)];
  }
  for (int c = 1; c <= kScreenColumns; ++c) {
    cells_[Index(c, kScreenRows)] = ScreenCell{U' ', text_, background_};
  }
  return true;
}

bool TextScreen::Put(char32_t character) {
  switch (character) {
    case U'\r':
      column_ = 1;
      return false;
    case U'\n':
      return LineFeed();
    case U'\b':
      if (column_ > 1) --column_;
      return false;
    case U'\a':
      return false;
    default:
      break;
  }
  // Codes below 32 and 127..159 become blanks; 160 and up are stored as they are.
  if (character < 32 || (character >= 127 && character < 160)) character = U' ';
  cells_[Index(column_, row_)] = ScreenCell{character, text_, background_};
  if (column_ < kScreenColumns) {
    ++column_;
    return false;
  }
  // Writing into column 80 wraps at once to column 1 of the next row, scrolling on row 25.
  column_ = 1;
  return LineFeed();
}

void TextScreen::Write(std::string_view utf8) {
  ForEachCharacter(utf8, [this](char32_t c) { Put(c); });
}

void TextScreen::Clear() {
  cells_.fill(ScreenCell{U' ', text_, background_});
  column_ = 1;
  row_ = 1;
}

void TextScreen::ClearToEndOfLine() {
  for (int c = column_; c <= kScreenColumns; ++c) {
    cells_[Index(c, row_)] = ScreenCell{U' ', text_, background_};
  }
}

void TextScreen::MoveCursor(int column, int row) {
  // An out-of-range position leaves the cursor where it was.
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  column_ = column;
  row_ = row;
}

void TextScreen::SetColors(int text, int background) {
  text_ = text;
  background_ = background;
}

std::string TextScreen::Row(int row) const {
  std::string out;
  for (int c = 1; c <= kScreenColumns; ++c) out += EncodeUtf8(cells_[Index(c, row)].character);
  return out;
}

std::string TextScreen::TrimmedRow(int row) const {
  std::string out = Row(row);
  // For an all-blank row find_last_not_of gives npos, npos + 1 wraps to 0, and erase leaves an
  // empty string.
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

std::string TextScreen::Text() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) out += TrimmedRow(r) + "\n";
  return out;
}

}  // namespace korval
