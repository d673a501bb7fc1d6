#pragma once

#include <string_view>

namespace korval {

// The line end the program writes everywhere: carriage return, line feed.
inline constexpr std::string_view kLineEnd = "\r\n";

// Anything text can be written to: the console, a print job, a string.
class TextChannel {
 public:
  virtual ~TextChannel() = default;
  virtual void Write(std::string_view text) = 0;

  void WriteLine(std::string_view text = {}) {
    Write(text);
    Write(kLineEnd);
  }
};

}  // namespace korval
