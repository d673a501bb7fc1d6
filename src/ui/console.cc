/*
 * Implements the Console behaviour shared by every console. Output, cursor moves and key reads go
 * to the redirection sink when one is set, and otherwise to the derived class's screen and
 * keyboard hooks. ReadLine builds an edited line from single keys on top of these. EscapeWithin
 * and ShowPictureUntilKey are the fallbacks for consoles that lack those abilities.
 */
#include "ui/console.h"

#include <thread>

#include "ui/characters.h"

namespace korval {

void Console::Write(std::string_view text) {
  if (redirect_ != nullptr) {
    redirect_->Write(text);
  } else {
    WriteToScreen(text);
  }
}

// Returning the previous sink lets a caller restore it after nested redirections.
ConsoleSink* Console::RedirectOutput(ConsoleSink* sink) {
  ConsoleSink* previous = redirect_;
  redirect_ = sink;
  return previous;
}

int Console::ReadKey() {
  return redirect_ != nullptr ? redirect_->ReadKey() : ReadKeyboardKey();
}

// Sleeps the whole wait and never reports Escape.
bool Console::EscapeWithin(std::chrono::milliseconds wait) {
  std::this_thread::sleep_for(wait);
  return false;
}

// Goes to ReadKeyboardKey directly, so a redirection sink is not asked for the key.
int Console::ShowPictureUntilKey(const Framebuffer&) {
  return ReadKeyboardKey();
}

void Console::MoveCursor(int column, int row) {
  if (redirect_ != nullptr) {
    redirect_->MoveCursor(column, row);
  } else {
    MoveScreenCursor(column, row);
  }
}

void Console::EraseTypedCharacter() {
  int column = CursorColumn() - 1;
  int row = CursorRow();
  // From column 1 the erased cell is column 80 of the row above; on row 1 it stays on row 1.
  if (column < 1) {
    column = kScreenColumns;
    row = row > 1 ? row - 1 : 1;
  }
  MoveCursor(column, row);
  Write(" ");
  MoveCursor(column, row);
}

std::string Console::ReadLine() {
  std::string line;
  int characters = 0;
  for (;;) {
    const int key = ReadKey();
    if (key == kEnterKey) {
      Write(kLineEnd);
      return line;
    }
    if (key == kBackspaceKey || key == kDeleteKey) {
      if (line.empty()) continue;
      // Drop the last character (all its UTF-8 bytes) and blank its cell.
      std::size_t cut = line.size() - 1;
      while (cut > 0 && !StartsCharacter(line[cut])) --cut;
      line.erase(cut);
      // Counts characters, not bytes, so multi-byte characters count once against
      // kLongestTypedLine.
      --characters;
      EraseTypedCharacter();
      continue;
    }
    // Drops keys below 32 (kNonCharacterKey, Ctrl-C, Escape and the like) and any key once 255
    // characters are held.
    if (key < 32 || key > kLastCharacterKey || characters >= kLongestTypedLine) continue;
    // A key of 233 gives two UTF-8 bytes, so the line's byte length can exceed its character
    // count.
    const std::string typed = EncodeUtf8(static_cast<char32_t>(key));
    line += typed;
    ++characters;
    Write(typed);
  }
}

}  // namespace korval
