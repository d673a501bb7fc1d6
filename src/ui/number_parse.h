#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korval {

// Outcome of converting a typed text: the value (0 when invalid) and, when invalid, the
// 1-based position of the first character that could not be accepted (one past the end when
// the text ended too early or the value is out of range).
template <class Number>
struct ParseResult {
  Number value = 0;
  int errorPosition = 0;  // 0: the text is valid

  bool valid() const { return errorPosition == 0; }
};

// The real grammar: leading blanks; optional sign; digits with an optional point (a point
// alone is 0); optional exponent E/e, sign, digits in -4998..4998; nothing after. A result
// beyond the range of a double is invalid; one too small is not an error.
ParseResult<double> ParseReal(std::string_view text);

// A real at the front of a longer text: its value and the number of characters it takes, none
// when the text does not begin with a valid real.
struct LeadingReal {
  double value = 0;
  std::size_t length = 0;
};

// The real that begins `text` (no leading blanks), up to the first character the real grammar
// cannot take; length 0 when those characters are no valid real or its value is beyond the
// range of a double. The same characters alone give the same value by ParseReal.
LeadingReal ParseLeadingReal(std::string_view text);

// The whole-number grammar: leading blanks; optional sign; decimal digits (magnitude at most
// 2147483647) or $ and hexadecimal digits (at most 32 bits); nothing after. The value is kept
// as a 16-bit integer: its low 16 bits in two's complement.
ParseResult<std::int16_t> ParseWholeNumber(std::string_view text);

}  // namespace korval
