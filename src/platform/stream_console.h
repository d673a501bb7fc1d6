#pragma once

#include <cstdio>

#include "ui/console.h"
#include "ui/text_screen.h"

namespace korval {

// The console when standard input or output is not a terminal: keys and lines come from the
// input stream (CR, LF or CR LF is one Enter), text goes to the output stream as plain text
// (line ends as LF, no cursor movement), and typed lines are echoed so the transcript reads like
// the screen did. At the end of the input every read answers Escape; a program that keeps
// reading regardless is ended (InputEnded), so a session on a file of keys always finishes.
class StreamConsole : public Console {
 public:
  StreamConsole(std::FILE* input, std::FILE* output) : input_(input), output_(output) {}

  void ClearScreen() override;
  void ClearToEndOfLine() override {}
  int CursorColumn() const override { return screen_.column(); }
  int CursorRow() const override { return screen_.row(); }
  void SetColors(int, int) override {}
  std::string ReadLine() override;
  void EndSession(bool keepFinalScreen) override;

 protected:
  int ReadKeyboardKey() override;
  void WriteToScreen(std::string_view text) override;
  void MoveScreenCursor(int column, int row) override { screen_.MoveCursor(column, row); }

 private:
  // The next byte, with CR LF folded into one Enter; EOF at the end.
  int NextByte();
  int AtEndOfInput();

  std::FILE* input_;
  std::FILE* output_;
  TextScreen screen_;  // keeps the cursor position the dialogues ask for
  bool atLineStart_ = true;
  int readsAfterEnd_ = 0;
};

}  // namespace korval
