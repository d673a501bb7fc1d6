#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ui/console.h"

namespace korval {

// Colour index meaning "the terminal's own colour" (the BW start keeps them).
inline constexpr int kDefaultColor = -1;

struct ScreenCell {
  char32_t character = U' ';
  int text = kDefaultColor;
  int background = kDefaultColor;

  bool operator==(const ScreenCell&) const = default;
};

// The 80 x 25 screen as the program sees it: cells with character and colours, and a cursor.
// It applies the console's own rules: CR to column 1, LF down one row scrolling rows 1..25 on
// row 25, BS one column left without erasing, wrap after column 80. Other control characters
// (C0, DEL and C1) show as blanks.
class TextScreen {
 public:
  TextScreen() { Clear(); }

  // Applies one character; returns true when it scrolled the screen up.
  bool Put(char32_t character);
  void Write(std::string_view utf8);
  void Clear();
  void ClearToEndOfLine();
  void MoveCursor(int column, int row);
  void SetColors(int text, int background);

  int column() const { return column_; }
  int row() const { return row_; }
  int textColor() const { return text_; }
  int backgroundColor() const { return background_; }
  const ScreenCell& cell(int column, int row) const { return cells_[Index(column, row)]; }

  // The whole row as UTF-8, all 80 columns.
  std::string Row(int row) const;
  // The row without its trailing blanks.
  std::string TrimmedRow(int row) const;
  // All 25 trimmed rows, each followed by '\n'.
  std::string Text() const;

 private:
  static std::size_t Index(int column, int row) {
    return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
  }
  bool LineFeed();

  std::array<ScreenCell, kScreenColumns * kScreenRows> cells_;
  int column_ = 1;
  int row_ = 1;
  int text_ = kDefaultColor;
  int background_ = kDefaultColor;
};

// Splits UTF-8 text into characters; a byte that is not valid UTF-8 stands for itself
// (Latin-1), so no input is ever lost.
template <class Visit>
void ForEachCharacter(std::string_view utf8, Visit visit) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (lead < 0x80 || i + static_cast<std::size_t>(extra) >= utf8.size()) extra = 0;
    char32_t code = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
    bool valid = true;
    for (int k = 1; k <= extra && valid; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      extra = 0;
      code = lead;
    }
    visit(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

std::string EncodeUtf8(char32_t character);

// The first `count` characters of UTF-8 text (see ForEachCharacter), as UTF-8.
std::string FirstCharacters(std::string_view utf8, std::size_t count);

}  // namespace korval
