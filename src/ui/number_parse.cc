#include "ui/number_parse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

// The digits that fit a 64-bit integer, the integers a double holds exactly (2^53), and the
// powers of ten a double holds exactly (up to 10^22).
constexpr std::size_t kGatheredDigits = 19;
constexpr std::uint64_t kExactIntegers = std::uint64_t{1} << 53;
constexpr long kExactPowers = 22;
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

ParseResult<double> ParseReal(std::string_view text) {
  const std::size_t end = text.size();
  const int pastEnd = Position(end);
  std::size_t i = 0;
  while (i < end && text[i] == ' ') ++i;

  // Checked by the grammar while the digits are gathered into an integer (which is used only
  // when it took them all), so that the conversion sees only sign, digits, point and exponent.
  const std::size_t signStart = i;
  if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t mantissaStart = i;
  std::uint64_t mantissa = 0;
  const auto gather = [&] {
    for (; i < end; ++i) {
      const auto digit = static_cast<unsigned char>(text[i] - '0');
      if (digit > 9) return;
      mantissa = mantissa * 10 + digit;
    }
  };
  gather();
  const std::size_t integerEnd = i;
  std::size_t fractionStart = i;
  if (i < end && text[i] == '.') {
    fractionStart = ++i;
    gather();
  }
  const std::size_t fractionEnd = i;
  if (i == mantissaStart) return {0, i < end ? Position(i) : pastEnd};

  long exponent = 0;
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == end) return {0, pastEnd};
    if (!IsDigit(text[i])) return {0, Position(i)};
    while (i < end && IsDigit(text[i])) {
      if (exponent <= kLargestExponent) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (i < end) return {0, Position(i)};
    if (exponent > kLargestExponent) return {0, pastEnd};
    if (negative) exponent = -exponent;
  }
  if (i < end) return {0, Position(i)};

  const bool negative = text[signStart] == '-';
  const std::size_t fractionDigits = fractionEnd - fractionStart;
  const std::size_t digits = integerEnd - mantissaStart + fractionDigits;
  if (digits == 0) return {negative ? -0.0 : 0.0, 0};  // a point alone is 0
  // At most 19 digits make the integer m exactly, the value m * 10^scale; while m and the power
  // of ten are exact in a double, one multiplication or division rounds it correctly (Clinger).
  if (digits <= kGatheredDigits) {
    const long scale = exponent - static_cast<long>(fractionDigits);
    if (mantissa <= kExactIntegers && scale >= -kExactPowers && scale <= kExactPowers) {
      const auto m = static_cast<double>(mantissa);
      const double power = kPowersOfTen[static_cast<std::size_t>(scale < 0 ? -scale : scale)];
      const double value = scale < 0 ? m / power : m * power;
      return {negative ? -value : value, 0};
    }
  }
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
