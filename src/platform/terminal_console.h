#pragma once

#include <string>
#include <string_view>

#include "platform/terminal.h"
#include "platform/terminal_screen.h"
#include "ui/console.h"
#include "ui/text_screen.h"

namespace korval {

// The console on a real terminal: the 80 x 25 screen in the terminal's alternate screen, drawn
// from a shadow screen and placed to suit the terminal's size (see TerminalScreen), with keys
// read raw (see Terminal). A terminal smaller than 80 x 24 shows a notice instead of the screen
// until it is enlarged; the program goes on writing meanwhile, and keys typed meanwhile are read
// once the screen is shown again.
class TerminalConsole : public Console {
 public:
  TerminalConsole(int inputFd, int outputFd);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void ClearScreen() override;
  void ClearToEndOfLine() override;
  int CursorColumn() const override { return screen_.shadow().column(); }
  int CursorRow() const override { return screen_.shadow().row(); }
  void SetColors(int text, int background) override;
  bool EscapeWithin(std::chrono::milliseconds wait) override;
  // Leaves the alternate screen and restores the terminal. With keepFinalScreen the text rows
  // of the last screen (without trailing blank rows) are written again on the user's screen.
  void EndSession(bool keepFinalScreen) override;
  // Shows the picture with the presenter that suits this terminal and display (sixel, window or
  // half-block cells) until a key, then repaints the text screen.
  int ShowPictureUntilKey(const Framebuffer& picture) override;

  // For whatever draws on the terminal itself (a picture presenter): the device, and the way
  // back to the text screen afterwards (or to the size notice, when the terminal is too small).
  Terminal& terminal() { return terminal_; }
  void Repaint();

  const TextScreen& screen() const { return screen_.shadow(); }

 protected:
  int ReadKeyboardKey() override;
  void WriteToScreen(std::string_view text) override;
  void MoveScreenCursor(int column, int row) override;

 private:
  void SendOutput();

  Terminal terminal_;
  TerminalScreen screen_;
  bool ended_ = false;
};

}  // namespace korval
