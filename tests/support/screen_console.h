#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ui/console.h"
#include "ui/text_screen.h"

namespace korval {

// Thrown when a scripted console is asked for a key its script does not hold.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the scripted keys ran out") {}
};

// An in-memory console: the 80 x 25 screen and a queue of scripted keys. Dialogue tests drive
// whole actions on it and read the screen row by row; running out of keys is an error, not a
// hang.
class ScreenConsole : public Console {
 public:
  // Queues keys: every byte is one key ("\r" is Enter, "\x1b" Escape); see also Type.
  void PressKeys(std::string_view keys);
  void PressKey(int key) { keys_.push_back(key); }
  // Queues a typed line followed by Enter.
  void Type(std::string_view line);
  // Queues a typed line of UTF-8 text followed by Enter, one key per character as a terminal
  // delivers them (Type queues one key per byte).
  void TypeCharacters(std::string_view utf8);
  std::size_t PendingKeys() const { return keys_.size(); }

  const TextScreen& screen() const { return screen_; }
  // Everything written to the screen since the last Transcript() call, as written.
  std::string TakeTranscript();

  void ClearScreen() override { screen_.Clear(); }
  void ClearToEndOfLine() override { screen_.ClearToEndOfLine(); }
  int CursorColumn() const override { return screen_.column(); }
  int CursorRow() const override { return screen_.row(); }
  void SetColors(int text, int background) override { screen_.SetColors(text, background); }
  // Takes a scripted Escape when it is the next key; other keys stay for the reads.
  bool EscapeWithin(std::chrono::milliseconds wait) override;

 protected:
  int ReadKeyboardKey() override;
  void WriteToScreen(std::string_view text) override;
  void MoveScreenCursor(int column, int row) override { screen_.MoveCursor(column, row); }

 private:
  TextScreen screen_;
  std::deque<int> keys_;
  std::string transcript_;
};

}  // namespace korval
