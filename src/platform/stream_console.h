#pragma once

#include <cstdio>
#include <memory>

#include "platform/terminal.h"
#include "ui/console.h"
#include "ui/text_screen.h"

namespace korval {

// The console as plain text, for output that is not a terminal or a terminal that cannot draw
// the screen: text goes to the output stream as plain text (line ends as LF, no cursor
// movement, no escape sequences).
//
// Keys and lines come either from an input stream (CR, LF or CR LF is one Enter), whose typed
// lines are echoed whole so the transcript reads like the screen did, or from a terminal, read
// one key at a time as the terminal console reads them, with typed lines echoed as they are
// typed (Backspace as BS, blank, BS). At the end of the input every read answers Escape; a
// program that keeps reading regardless is ended (InputEnded), so a session on a file of keys
// always finishes.
class StreamConsole : public Console {
 public:
  // Keys and lines from `input`.
  StreamConsole(std::FILE* input, std::FILE* output) : input_(input), output_(output) {}
  // Keys from the terminal on `keyboardFd`, which is put into raw mode for the console's
  // lifetime (see Terminal) and is never written to.
  StreamConsole(int keyboardFd, std::FILE* output);

  void ClearScreen() override;
  void ClearToEndOfLine() override {}
  int CursorColumn() const override { return screen_.column(); }
  int CursorRow() const override { return screen_.row(); }
  void SetColors(int, int) override {}
  std::string ReadLine() override;
  void EndSession(bool keepFinalScreen) override;

 protected:
  int ReadKeyboardKey() override;
  void EraseTypedCharacter() override { Write("\b \b"); }
  void WriteToScreen(std::string_view text) override;
  void MoveScreenCursor(int column, int row) override { screen_.MoveCursor(column, row); }

 private:
  // The next byte, with CR LF folded into one Enter; EOF at the end.
  int NextByte();
  int AtEndOfInput();

  std::FILE* input_ = nullptr;
  std::unique_ptr<Terminal> keyboard_;
  std::FILE* output_;
  TextScreen screen_;  // keeps the cursor position the dialogues ask for
  bool atLineStart_ = true;
  int readsAfterEnd_ = 0;
};

}  // namespace korval
