#pragma once

#include <string>
#include <string_view>

#include "platform/terminal.h"
#include "ui/text_screen.h"

namespace korval {

// The SGR sequence for two colours of the 16-colour text palette (kDefaultColor: the terminal's
// own colour).
std::string SelectGraphicRendition(int text, int background);

// The 80 x 25 shadow screen and the ANSI bytes that make a terminal show the same: every
// operation changes the shadow and appends its bytes to the output, which the owner sends to
// the terminal (TakeOutput). The terminal's cursor and pen are kept equal to the shadow's: line
// ends, wrapping after column 80 and scrolling are written out explicitly, the terminal's own
// line wrap is off and its scroll region is rows 1..25, so the terminal never decides anything
// on its own. Control characters in the text never reach the terminal (they show as blanks),
// and a character the terminal might draw wider or narrower than one cell shows as "?".
//
// While the screen is hidden (a size notice is shown instead), operations change only the shadow;
// Repaint shows it again.
class TerminalScreen {
 public:
  void Write(std::string_view utf8);
  void Clear();
  void ClearToEndOfLine();
  void MoveCursor(int column, int row);
  void SetColors(int text, int background);

  // Sets the terminal up and draws the whole shadow screen. Also the way back after anything
  // else has drawn on the terminal.
  void Repaint();
  // Hides the screen behind a centred notice that the terminal (of `size`) is too small.
  void ShowSizeNotice(const TerminalSize& size);
  bool shown() const { return shown_; }

  const TextScreen& shadow() const { return shadow_; }
  // The bytes produced since the last call.
  std::string TakeOutput();

 private:
  void Put(char32_t character);
  void SyncPen(int text, int background);
  void SyncPenToShadow() { SyncPen(shadow_.textColor(), shadow_.backgroundColor()); }
  void EmitCursorPosition(int column, int row);

  TextScreen shadow_;
  std::string output_;
  bool shown_ = false;
  // The colours the terminal writes and erases with.
  int penText_ = kDefaultColor;
  int penBackground_ = kDefaultColor;
};

}  // namespace korval
