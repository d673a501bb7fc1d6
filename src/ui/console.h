#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "ui/text_channel.h"

namespace korval {

class Framebuffer;

// Key codes as the dialogues see them. Keys that produce a character deliver its code point
// (1..kLastCharacterKey); function and cursor keys, which produce none, all deliver
// kNonCharacterKey.
inline constexpr int kNonCharacterKey = 0;
inline constexpr int kCtrlCKey = 3;
inline constexpr int kBackspaceKey = 8;
inline constexpr int kEnterKey = 13;
inline constexpr int kEscapeKey = 27;
inline constexpr int kDeleteKey = 127;
inline constexpr int kLastCharacterKey = 0x10FFFF;

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
// The most characters a typed line keeps.
inline constexpr int kLongestTypedLine = 255;

// Where console text goes while it is redirected (the graphics console takes it while a graph
// is on the screen). It also receives cursor moves and answers key reads, since those act on
// the console in use: the graphics console shows its picture while it waits for the key.
class ConsoleSink : public TextChannel {
 public:
  virtual void MoveCursor(int column, int row) = 0;
  virtual int ReadKey() = 0;
};

// The 80 x 25 text console every dialogue talks through. Columns and rows count from 1.
// Text written to it passes through one output stream whose sink can be replaced and put back.
class Console : public TextChannel {
 public:
  // Writes at the cursor, or to the redirection sink when one is in force. CR moves to column 1,
  // LF one row down (scrolling on row 25), text wraps after column 80.
  void Write(std::string_view text) final;

  // Sends later text and cursor moves to `sink` (nullptr: back to the screen); returns the sink
  // in force before, so that the caller can put it back.
  ConsoleSink* RedirectOutput(ConsoleSink* sink);

  // Moves the cursor of the console in use (the redirection sink's while one is in force).
  void MoveCursor(int column, int row);

  virtual void ClearScreen() = 0;
  virtual void ClearToEndOfLine() = 0;
  virtual int CursorColumn() const = 0;
  virtual int CursorRow() const = 0;
  // Colours of the 16-colour text palette (14 yellow, 1 blue, ...).
  virtual void SetColors(int text, int background) = 0;

  // One key without echo (see the key codes above), from the redirection sink when one is in
  // force.
  int ReadKey();
  // Waits at most `wait` for the user to press Escape and takes it; other keys typed meanwhile
  // stay for the reads that follow. For waits the user may cut short (a print job on its way).
  // A console without a keyboard to watch lets the time pass.
  virtual bool EscapeWithin(std::chrono::milliseconds wait);
  // Shows a finished picture to the user until a key is pressed, returns that key and puts the
  // text screen back. A console that cannot show pictures just reads the key.
  virtual int ShowPictureUntilKey(const Framebuffer& picture);
  // One typed line with echo and editing; Enter ends it (not part of the line) and moves the
  // cursor to column 1 of the next row. Keys beyond kLongestTypedLine characters are ignored.
  virtual std::string ReadLine();

  // Leaves the console as the program found it. With keepFinalScreen the text of the last
  // screen stays readable after the program has ended (it holds a message for the user).
  virtual void EndSession(bool /*keepFinalScreen*/) {}
  // Why text written to the console could not all reach its output (empty when it did); asked
  // after EndSession.
  virtual std::string OutputFailure() const { return {}; }

 protected:
  virtual void WriteToScreen(std::string_view text) = 0;
  virtual void MoveScreenCursor(int column, int row) = 0;
  virtual int ReadKeyboardKey() = 0;
  // Takes the last character typed in ReadLine off the screen; the cursor ends where it stood.
  virtual void EraseTypedCharacter();

 private:
  ConsoleSink* redirect_ = nullptr;
};

}  // namespace korval
