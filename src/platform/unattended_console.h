#pragma once

#include <string>
#include <string_view>

#include "ui/console.h"

namespace korval {

// The console of work that runs without a user (the batch tool's graph): no screen, and every
// key wait answered at once with Enter. What is written is kept.
class UnattendedConsole : public Console {
 public:
  const std::string& text() const { return text_; }

  void ClearScreen() override {}
  void ClearToEndOfLine() override {}
  int CursorColumn() const override { return 1; }
  int CursorRow() const override { return 1; }
  void SetColors(int, int) override {}

 protected:
  void WriteToScreen(std::string_view text) override { text_ += text; }
  void MoveScreenCursor(int, int) override {}
  int ReadKeyboardKey() override { return kEnterKey; }

 private:
  std::string text_;
};

}  // namespace korval
