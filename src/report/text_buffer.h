#pragma once

#include <string>
#include <string_view>

#include "ui/text_channel.h"

namespace korval {

// A text channel that keeps what is written to it, for output that is delivered whole.
class TextBuffer : public TextChannel {
 public:
  void Write(std::string_view text) override { text_ += text; }
  void Reserve(std::size_t size) { text_.reserve(size); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace korval
