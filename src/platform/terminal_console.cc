/*
 * Drawing calls go to screen_, whose generated bytes SendOutput hands to terminal_; Terminal holds
 * them until a Flush or a read. Key reads wait while screen_ is not shown, and each resize or
 * continuation after a stop triggers Repaint at the current size. EndSession runs at most once,
 * and the destructor calls it without keeping the final screen.
 */
#include "platform/terminal_console.h"

#include "platform/presenter.h"

namespace korval {

TerminalConsole::TerminalConsole(int inputFd, int outputFd) : terminal_(inputFd, outputFd) {
  terminal_.EnterAlternateScreen();
  Repaint();
}

TerminalConsole::~TerminalConsole() {
  EndSession(false);
}

void TerminalConsole::SendOutput() {
  terminal_.Write(screen_.TakeOutput());
}

void TerminalConsole::Repaint() {
  screen_.Repaint(terminal_.Size());
  SendOutput();
  terminal_.Flush();
}

void TerminalConsole::ClearScreen() {
  screen_.Clear();
  SendOutput();
}

void TerminalConsole::ClearToEndOfLine() {
  screen_.ClearToEndOfLine();
  SendOutput();
}

void TerminalConsole::SetColors(int text, int background) {
  screen_.SetColors(text, background);
}

void TerminalConsole::WriteToScreen(std::string_view text) {
  screen_.Write(text);
  SendOutput();
}

void TerminalConsole::MoveScreenCursor(int column, int row) {
  screen_.MoveCursor(column, row);
  SendOutput();
}

int TerminalConsole::ReadKeyboardKey() {
  for (;;) {
    // Keys typed while the size notice is up wait until the screen can be seen.
    if (!screen_.shown()) {
      // Keys typed meanwhile stay unread and reach ReadInput once the screen is repainted.
      terminal_.WaitForRedraw();
      Repaint();
      continue;
    }
    const TerminalInput input = terminal_.ReadInput();
    if (input.kind == TerminalInput::Kind::kKey) return input.key;
    if (input.kind == TerminalInput::Kind::kResize) Repaint();
  }
}

bool TerminalConsole::EscapeWithin(std::chrono::milliseconds wait) {
  SendOutput();
  // Behind the size notice no key counts: the user cannot see what it would answer.
  if (!screen_.shown()) {
    // Time that runs out without a resize also ends in false.
    if (terminal_.WaitForRedraw(wait)) Repaint();
    return false;
  }
  const TerminalInput input = terminal_.EscapeTypedWithin(wait);
  if (input.kind == TerminalInput::Kind::kResize) Repaint();
  return input.kind == TerminalInput::Kind::kKey;
}

int TerminalConsole::ShowPictureUntilKey(const Framebuffer& picture) {
  SendOutput();
  // Pending screen output was sent first so it precedes the picture's bytes; Repaint afterwards
  // draws the text screen over the picture.
  const int key = PresentPicture(terminal_, picture, PresenterEnvironment::FromProcess(),
                                 PresenterLibraries::Built());
  Repaint();
  return key;
}

void TerminalConsole::EndSession(bool keepFinalScreen) {
  if (ended_) return;
  ended_ = true;
  SendOutput();
  terminal_.LeaveAlternateScreen();
  if (keepFinalScreen) {
    const TextScreen& shadow = screen_.shadow();
    int lastRow = kScreenRows;
    while (lastRow > 0 && shadow.TrimmedRow(lastRow).empty()) --lastRow;
    for (int row = 1; row <= lastRow; ++row) terminal_.Write(shadow.TrimmedRow(row) + "\r\n");
  }
  terminal_.Restore();
}

}  // namespace korval
