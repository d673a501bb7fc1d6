#pragma once

#include <string>
#include <string_view>

#include "platform/terminal.h"
#include "ui/text_screen.h"

namespace korval {

// The SGR sequence for two colours of the 16-colour text palette (kDefaultColor: the terminal's
// own colour).
std::string SelectGraphicRendition(int text, int background);

// Characters every terminal draws in exactly one cell: ASCII, Latin-1 and Latin Extended
// (without the soft hyphen, which some draw in none), box drawing and block elements.
bool TakesOneCell(char32_t c);

// The fewest rows the screen is shown in: one row short of the whole screen, a window that
// follows the cursor.
inline constexpr int kLeastShownRows = kScreenRows - 1;

// The 80 x 25 shadow screen and the ANSI bytes that make a terminal show the same: every
// operation changes the shadow and appends its bytes to the output, which the owner sends to
// the terminal (TakeOutput). The terminal's cursor and pen are kept equal to the shadow's: line
// ends, wrapping after column 80 and scrolling are written out explicitly, the terminal's own
// line wrap is off and its scroll region is the screen's rows, so the terminal never decides
// anything on its own. Control characters in the text never reach the terminal (they show as
// blanks), and a character the terminal might draw wider or narrower than one cell shows as "?".
//
// Where the screen stands depends on the terminal's size (Repaint):
// - 80 x 25 or larger: the whole screen, centred; the margin keeps the terminal's own colours.
// - 24 rows: a window of 24 rows, centred across, that follows the cursor, so the row being
//   written or typed on is always in view.
// - smaller: a centred notice that the terminal is too small hides the screen; operations then
//   change only the shadow until a Repaint for a larger size shows it again.
class TerminalScreen {
 public:
  void Write(std::string_view utf8);
  void Clear();
  void ClearToEndOfLine();
  void MoveCursor(int column, int row);
  void SetColors(int text, int background);

  // Sets the terminal (of `size`; 0 where the terminal does not tell, taken as the screen's own
  // size) up and draws the whole shadow screen, or the size notice when it does not fit. Also
  // the way back after anything else has drawn on the terminal.
  void Repaint(const TerminalSize& size);
  // False while the size notice hides the screen.
  bool shown() const { return shown_; }

  const TextScreen& shadow() const { return shadow_; }
  // The bytes produced since the last call.
  std::string TakeOutput();

 private:
  void ShowSizeNotice(const TerminalSize& size);
  void Put(char32_t character);
  // What the terminal needs after the shadow took a line feed on `rowBefore` (`scrolled`: the
  // shadow scrolled up).
  void FollowLineFeed(int rowBefore, bool scrolled);
  // Brings the cursor's row into the window, redrawing it when the window moves.
  void FollowCursor();
  // The terminal shows the screen's rows: its erase and every cell that differs from it.
  void DrawShownRows();
  void DrawRow(int row);
  void SyncPen(int text, int background);
  void SyncPenToShadow() { SyncPen(shadow_.textColor(), shadow_.backgroundColor()); }
  // Moves the terminal's cursor to a cell of the screen.
  void EmitCursorPosition(int column, int row);
  // Moves the terminal's cursor to the shadow's, after a CR or BS the terminal need not see.
  void EmitCursorMove(char32_t control);
  int lastShownRow() const { return firstShownRow_ + shownRows_ - 1; }

  TextScreen shadow_;
  std::string output_;
  bool shown_ = false;
  // The colours the terminal writes and erases with.
  int penText_ = kDefaultColor;
  int penBackground_ = kDefaultColor;
  // Where the screen stands: the terminal's columns left of it and rows above it, how many of
  // its rows are shown and the first of them, and whether the terminal is wider than 80
  // columns (then a scrolled or erased row would colour the margin).
  int marginColumns_ = 0;
  int marginRows_ = 0;
  int shownRows_ = kScreenRows;
  int firstShownRow_ = 1;
  bool sideMargins_ = false;
  bool anyMargin_ = false;
};

}  // namespace korval
