#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korval {

// The most characters a number in a data file may have; a longer text is not a valid number.
inline constexpr std::size_t kLongestNumber = 64;

// The text of one number of a data file, collected character by character: it keeps the first
// kLongestNumber characters and notes whether more followed.
class NumberToken {
 public:
  // Starts a new text that begins on `line`.
  void Start(std::int64_t line) {
    size_ = 0;
    tooLong_ = false;
    line_ = line;
  }

  // Adds the next character; false when the text is then too long for a number, so that
  // nobody need read the rest of it.
  bool Add(char c) {
    if (size_ == kLongestNumber) {
      tooLong_ = true;
      return false;
    }
    text_[size_++] = c;
    return true;
  }

  // Adds the next characters; false when the text is then too long for a number.
  bool Add(std::string_view characters) {
    const std::size_t room = kLongestNumber - size_;
    const std::size_t taken = characters.size() < room ? characters.size() : room;
    std::copy_n(characters.data(), taken, text_.data() + size_);
    size_ += taken;
    tooLong_ = tooLong_ || taken < characters.size();
    return !tooLong_;
  }

  bool empty() const { return size_ == 0; }
  std::int64_t line() const { return line_; }

  // The value, when the text is a real by the real grammar and not too long.
  std::optional<double> Value() const;

  // The text as messages show it: its first kLongestNumber characters, followed by "..." when
  // it was longer.
  std::string Shown() const;

 private:
  std::array<char, kLongestNumber> text_;
  std::size_t size_ = 0;
  bool tooLong_ = false;
  std::int64_t line_ = 0;
};

}  // namespace korval
