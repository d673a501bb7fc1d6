#include "ui/number_parse.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace korval {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1-based position of index i.
int Position(std::size_t i) {
  return static_cast<int>(i) + 1;
}

constexpr long kLargestExponent = 4998;

}  // namespace

ParseResult<double> ParseReal(std::string_view text) {
  const std::size_t end = text.size();
  const int pastEnd = Position(end);
  std::size_t i = 0;
  while (i < end && text[i] == ' ') ++i;

  // Checked by the grammar first, so that the conversion sees only sign, digits, point and
  // exponent.
  const std::size_t signStart = i;
  if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  for (; i < end && IsDigit(text[i]); ++i) ++digits;
  if (i < end && text[i] == '.') {
    ++i;
    for (; i < end && IsDigit(text[i]); ++i) ++digits;
  }
  if (i == mantissaStart) return {0, i < end ? Position(i) : pastEnd};

  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == end) return {0, pastEnd};
    if (!IsDigit(text[i])) return {0, Position(i)};
    long exponent = 0;
    while (i < end && IsDigit(text[i])) {
      if (exponent <= kLargestExponent) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (i < end) return {0, Position(i)};
    if (exponent > kLargestExponent) return {0, pastEnd};
  }
  if (i < end) return {0, Position(i)};

  // A point alone is 0; otherwise the correctly rounded double of the decimal text.
  const bool negative = text[signStart] == '-';
  if (digits == 0) return {negative ? -0.0 : 0.0, 0};
  const std::size_t numberStart = text[signStart] == '+' ? signStart + 1 : signStart;
  double value = 0;
  const auto [stop, error] = std::from_chars(text.data() + numberStart, text.data() + end, value);
  if (error == std::errc::result_out_of_range) {
    // Too small for a double is 0 (or the nearest subnormal), not an error; too large is.
    value = std::strtod(std::string(text.substr(numberStart)).c_str(), nullptr);
  }
  if (std::isinf(value)) return {0, pastEnd};
  return {value, 0};
}

ParseResult<std::int16_t> ParseWholeNumber(std::string_view text) {
  const std::size_t end = text.size();
  const int pastEnd = Position(end);
  std::size_t i = 0;
  while (i < end && text[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == end) return {0, pastEnd};

  std::uint32_t magnitude = 0;
  if (text[i] == '$') {
    ++i;
    if (i == end) return {0, pastEnd};
    for (; i < end; ++i) {
      const int digit = HexValue(text[i]);
      if (digit < 0) return {0, Position(i)};
      if (magnitude > 0x0FFFFFFFu) return {0, Position(i)};
      magnitude = magnitude * 16 + static_cast<std::uint32_t>(digit);
    }
  } else {
    if (!IsDigit(text[i])) return {0, Position(i)};
    for (; i < end; ++i) {
      if (!IsDigit(text[i])) return {0, Position(i)};
      const std::uint64_t next =
          std::uint64_t{magnitude} * 10 + static_cast<unsigned>(text[i] - '0');
      if (next > 2147483647u) return {0, Position(i)};
      magnitude = static_cast<std::uint32_t>(next);
    }
  }
  // Two's complement in 32 bits, then the low 16 bits.
  const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
  return {static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFFu)), 0};
}

}  // namespace korval
