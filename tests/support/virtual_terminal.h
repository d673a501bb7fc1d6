#pragma once

#include <vterm.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "ui/text_screen.h"

namespace korval {

// A colour that is neither one of the 16 palette colours nor the terminal's default.
inline constexpr int kOtherColor = -2;

struct TerminalCell {
  std::string text;  // the cell's character as UTF-8; a blank for an empty cell
  // Palette indices in the program's own (DOS) numbering, 14 yellow, 1 blue, ...;
  // kDefaultColor (-1) for the terminal's default colour, kOtherColor for anything else.
  int foreground;
  int background;
};

struct TerminalPosition {
  int column;  // from 1
  int row;     // from 1

  bool operator==(const TerminalPosition&) const = default;
};

inline void PrintTo(const TerminalPosition& position, std::ostream* out) {
  *out << "column " << position.column << ", row " << position.row;
}

// A terminal emulator in memory (libvterm, xterm-like, UTF-8, alternate screen enabled): feed it
// the bytes a program writes and read back what a user would see. The answers it gives to the
// program's queries (device attributes, cursor position) are collected for TakeReplies.
class VirtualTerminal {
 public:
  explicit VirtualTerminal(int columns = 80, int rows = 25);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void Feed(std::string_view bytes);
  std::string TakeReplies();
  void Resize(int columns, int rows);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  TerminalCell Cell(int column, int row) const;
  // The whole row as UTF-8 (every column), and without its trailing blanks.
  std::string Row(int row) const;
  std::string TrimmedRow(int row) const;
  // Every trimmed row followed by '\n'.
  std::string Text() const;
  // Where `text` first appears within one row, scanning rows from the top.
  std::optional<TerminalPosition> Find(std::string_view text) const;
  // How many cells hold exactly `text`.
  int CountCells(std::string_view text) const;
  TerminalPosition Cursor() const;
  bool alternateScreen() const { return alternateScreen_; }

 private:
  static int SetTerminalProperty(VTermProp property, VTermValue* value, void* self);
  static void CollectReply(const char* bytes, std::size_t length, void* self);

  VTerm* vterm_;
  VTermScreen* screen_;
  int columns_;
  int rows_;
  bool alternateScreen_ = false;
  std::string replies_;
};

}  // namespace korval
