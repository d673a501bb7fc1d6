/*
 * Keeps scripted keys in a queue the Console base reads one at a time, and records every screen
 * write on a TextScreen and in a transcript string.
 */
#include "support/screen_console.h"

#include "ui/characters.h"

namespace korval {

void ScreenConsole::PressKeys(std::string_view keys) {
  for (char k : keys) keys_.push_back(static_cast<unsigned char>(k));
}

void ScreenConsole::Type(std::string_view line) {
  PressKeys(line);
  keys_.push_back(kEnterKey);
}

void ScreenConsole::TypeCharacters(std::string_view utf8) {
  ForEachCharacter(utf8, [this](char32_t c) { keys_.push_back(static_cast<int>(c)); });
  keys_.push_back(kEnterKey);
}

std::string ScreenConsole::TakeTranscript() {
  std::string out;
  out.swap(transcript_);
  return out;
}

int ScreenConsole::ReadKeyboardKey() {
  // Throws instead of blocking, so a test with too few keys fails rather than hangs.
  if (keys_.empty()) throw ScriptExhausted();
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

bool ScreenConsole::EscapeWithin(std::chrono::milliseconds wait) {
  // An Escape is taken only when it is the next key; otherwise the base class decides.
  if (!keys_.empty() && keys_.front() == kEscapeKey) {
    keys_.pop_front();
    return true;
  }
  return Console::EscapeWithin(wait);
}

void ScreenConsole::WriteToScreen(std::string_view text) {
  transcript_ += text;
  screen_.Write(text);
}

}  // namespace korval
