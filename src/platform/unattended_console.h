#pragma once

#include <string_view>

#include "ui/console.h"

namespace korval {

// The console of work that runs without a user (the batch tool's graph): no screen, what is
// written is dropped, and every key wait is answered at once with Enter.
class UnattendedConsole : public Console {
 public:
  void ClearScreen() override {}
  void ClearToEndOfLine() override {}
  int CursorColumn() const override { return 1; }
  int CursorRow() const override { return 1; }
  void SetColors(int, int) override {}

 protected:
  void WriteToScreen(std::string_view) override {}
  void MoveScreenCursor(int, int) override {}
  int ReadKeyboardKey() override { return kEnterKey; }
};

}  // namespace korval
