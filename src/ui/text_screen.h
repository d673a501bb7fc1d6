#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ui/characters.h"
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

}  // namespace korval
