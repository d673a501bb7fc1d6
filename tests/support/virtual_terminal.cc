/*
 * Wraps a libvterm instance so tests can feed it program output and read cells back in 1-based
 * columns and rows with palette colours in the program's numbering. Feed drives vterm; vterm's
 * replies accumulate through CollectReply until TakeReplies empties them, and alternate-screen
 * changes arrive through SetTerminalProperty. Row, TrimmedRow, Text, Find and CountCells are all
 * built on Cell.
 */
#include "support/virtual_terminal.h"

namespace korval {
namespace {

// ANSI numbers the low three bits red, green, blue; the palette blue, green, red. The mapping
// is its own inverse.
constexpr int kAnsiToDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Example: bright red is ANSI 9; 9 & 7 = 1 maps to 4, and bit 8 kept gives 12. Indexed colours
// above 15 and RGB colours give kOtherColor.
int PaletteColor(const VTermColor& color, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) {
    return kDefaultColor;
  }
  if (!VTERM_COLOR_IS_INDEXED(&color) || color.indexed.idx > 15) return kOtherColor;
  const int index = color.indexed.idx;
  return kAnsiToDos[index & 7] | (index & 8);
}

}  // namespace

// vterm_new takes rows before columns. One static callback table serves every instance; the this
// pointer passed as user data picks the object.
VirtualTerminal::VirtualTerminal(int columns, int rows)
    : vterm_(vterm_new(rows, columns)), columns_(columns), rows_(rows) {
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &VirtualTerminal::CollectReply, this);
  screen_ = vterm_obtain_screen(vterm_);
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &VirtualTerminal::SetTerminalProperty;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Enabled before the reset so the program's switch to the alternate screen is honoured.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() {
  vterm_free(vterm_);
}

int VirtualTerminal::SetTerminalProperty(VTermProp property, VTermValue* value, void* self) {
  if (property == VTERM_PROP_ALTSCREEN) {
    static_cast<VirtualTerminal*>(self)->alternateScreen_ = value->boolean != 0;
  }
  // Returning 1 accepts every property.
  return 1;
}

void VirtualTerminal::CollectReply(const char* bytes, std::size_t length, void* self) {
  static_cast<VirtualTerminal*>(self)->replies_.append(bytes, length);
}

void VirtualTerminal::Feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

std::string VirtualTerminal::TakeReplies() {
  std::string out;
  out.swap(replies_);
  return out;
}

void VirtualTerminal::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vterm_, rows, columns);
}

TerminalCell VirtualTerminal::Cell(int column, int row) const {
  VTermScreenCell cell{};
  // Positions here are 1-based, libvterm's 0-based.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  TerminalCell out{"", PaletteColor(cell.fg, true), PaletteColor(cell.bg, false)};
  // A cell whose first character is 0 or all ones reads as a single blank.
  if (cell.chars[0] == 0 || cell.chars[0] == static_cast<uint32_t>(-1)) {
    out.text = " ";
  } else {
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      out.text += EncodeUtf8(static_cast<char32_t>(cell.chars[i]));
    }
  }
  // Reverse video swaps the colours, so the cell reports what is shown.
  if (cell.attrs.reverse != 0) std::swap(out.foreground, out.background);
  return out;
}

std::string VirtualTerminal::Row(int row) const {
  std::string out;
  for (int column = 1; column <= columns_; ++column) out += Cell(column, row).text;
  return out;
}

std::string VirtualTerminal::TrimmedRow(int row) const {
  std::string out = Row(row);
  // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

std::string VirtualTerminal::Text() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) out += TrimmedRow(row) + "\n";
  return out;
}

int VirtualTerminal::CountCells(std::string_view text) const {
  int cells = 0;
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      if (Cell(column, row).text == text) ++cells;
    }
  }
  return cells;
}

std::optional<TerminalPosition> VirtualTerminal::Find(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    // Columns are counted in characters, not bytes.
    std::string line;
    for (int column = 1; column <= columns_; ++column) {
      line += Cell(column, row).text;
      // Tested after each cell so the match ends at the cell just added. The prefix before it is
      // counted in characters: with prefix "ab" the text starts in column 3, even when a cell
      // holds several bytes.
      if (line.size() >= text.size() && line.ends_with(text)) {
        const std::string start(line, 0, line.size() - text.size());
        int startColumn = 1;
        ForEachCharacter(start, [&startColumn](char32_t) { ++startColumn; });
        return TerminalPosition{startColumn, row};
      }
    }
  }
  return std::nullopt;
}

TerminalPosition VirtualTerminal::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  // libvterm's 0-based position becomes 1-based.
  return {position.col + 1, position.row + 1};
}

}  // namespace korval
