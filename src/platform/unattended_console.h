#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/console.h"

namespace korval {

// The console of work that runs without a user (the batch tool, benchmarks): no screen, and
// every key wait answered at once with Enter. What is written is counted and, unless the console
// is told to discard it (so that writing allocates nothing), kept.
class UnattendedConsole : public Console {
 public:
  enum class Text { kKeep, kDiscard };

  explicit UnattendedConsole(Text text = Text::kKeep) : keepText_(text == Text::kKeep) {}

  const std::string& text() const { return text_; }
  std::size_t written() const { return written_; }

  void ClearScreen() override {}
  void ClearToEndOfLine() override {}
  int CursorColumn() const override { return 1; }
  int CursorRow() const override { return 1; }
  void SetColors(int, int) override {}

 protected:
  void WriteToScreen(std::string_view text) override {
    written_ += text.size();
    if (keepText_) text_ += text;
  }
  void MoveScreenCursor(int, int) override {}
  int ReadKeyboardKey() override { return kEnterKey; }

 private:
  bool keepText_;
  std::string text_;
  std::size_t written_ = 0;
};

}  // namespace korval
