#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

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
// typed (Backspace as BS, blank, BS). The end of the input ends the session at once
// (InputEnded), whatever the program was asking. A typed line keeps at most kLongestTypedLine
// characters, however long the line in the stream.
class StreamConsole : public Console {
 public:
  // Keys and lines from the stream on `inputFd` (a file or a pipe).
  static std::unique_ptr<StreamConsole> WithKeyStream(int inputFd, std::FILE* output);
  // Keys from the terminal on `keyboardFd`, which is put into raw mode for the console's
  // lifetime (see Terminal) and is never written to.
  static std::unique_ptr<StreamConsole> WithKeyboard(int keyboardFd, std::FILE* output);

  void ClearScreen() override;
  void ClearToEndOfLine() override {}
  int CursorColumn() const override { return screen_.column(); }
  int CursorRow() const override { return screen_.row(); }
  void SetColors(int, int) override {}
  std::string ReadLine() override;
  bool EscapeWithin(std::chrono::milliseconds wait) override;
  void EndSession(bool keepFinalScreen) override;
  std::string OutputFailure() const override;

 protected:
  int ReadKeyboardKey() override;
  void EraseTypedCharacter() override { Write("\b \b"); }
  void WriteToScreen(std::string_view text) override;
  void MoveScreenCursor(int column, int row) override { screen_.MoveCursor(column, row); }

 private:
  StreamConsole(int inputFd, std::unique_ptr<Terminal> keyboard, std::FILE* output);

  // The next input byte, waiting at most `wait` for it (forever without), left in the buffer;
  // nullopt when none came in time or the input has ended (ended_).
  std::optional<unsigned char> PeekByte(std::optional<std::chrono::milliseconds> wait);
  // The next byte, with CR, LF and CR LF each one '\n'; throws InputEnded at the end.
  unsigned char NextByte();
  void Send(std::string_view bytes);
  void FlushOutput();
  void NoteOutputFailure();

  int inputFd_ = -1;
  std::unique_ptr<Terminal> keyboard_;
  std::FILE* output_;
  std::string input_;
  bool ended_ = false;
  bool lineFeedEndsCarriageReturn_ = false;  // a CR was read: an LF right after it adds nothing
  TextScreen screen_;                        // keeps the cursor position the dialogues ask for
  bool atLineStart_ = true;
  int outputError_ = 0;  // the first error of a write to the output stream
};

}  // namespace korval
