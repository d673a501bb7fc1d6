#include "ui/number_parse.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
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

// Digits are gathered eight at a time, each character a byte of one 64-bit word.
constexpr std::size_t kWordDigits = 8;
constexpr std::uint64_t kWholePowersOfTen[] = {1,      10,      100,      1000,     10000,
                                               100000, 1000000, 10000000, 100000000};
constexpr std::uint64_t kZeroBytes = 0x3030303030303030;     // '0' in every byte
constexpr std::uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7F;  // each byte below its high bit
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kTenToHighBit = 0x7676767676767676;  // 0x80 - 10: byte + this >= 0x80
                                                             // exactly when byte >= 10

// Eight characters from `p`, the first in the low byte.
std::uint64_t LoadWord(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The number whose eight decimal digits are the bytes of `digits`, the leading digit in the low
// byte. Each even byte becomes a pair of digits (10 d + next d, at most 99); then two
// multiplications weigh the four pairs (by 10^6 and 10^2, 10^4 and 1) into the high 32 bits,
// where no partial sum overflows (the total is below 10^8 < 2^32).
std::uint64_t CombineDigits(std::uint64_t digits) {
  constexpr std::uint64_t kPairs = 0x000000FF000000FF;  // pairs 0 and 2 (shifted: 1 and 3)
  constexpr std::uint64_t kFirstAndThird = 100 + (std::uint64_t{1000000} << 32);
  constexpr std::uint64_t kSecondAndFourth = 1 + (std::uint64_t{10000} << 32);
  digits = digits * 10 + (digits >> 8);
  return ((digits & kPairs) * kFirstAndThird + ((digits >> 16) & kPairs) * kSecondAndFourth) >> 32;
}

// Passes the digits of `text` from index i and gives `mantissa` with them appended (exact for
// at most 19 digits): eight characters at a time while eight can be read, so that neither a chain
// of one multiplication per digit nor a branch on each digit holds the reading up.
[[gnu::always_inline]] inline std::uint64_t GatherDigits(std::string_view text, std::size_t& i,
                                                         std::uint64_t mantissa) {
  while (i + kWordDigits <= text.size()) {
    const std::uint64_t values = LoadWord(text.data() + i) ^ kZeroBytes;  // a digit: its value
    // The high bit of each byte that is no digit, that is above 9 after the XOR.
    const std::uint64_t nonDigits =
        (((values & kLowSevenBits) + kTenToHighBit) | values) & kHighBits;
    const auto count = static_cast<std::size_t>(std::countr_zero(nonDigits)) / 8;  // 8 for none
    if (count == kWordDigits) {
      mantissa = mantissa * kWholePowersOfTen[kWordDigits] + CombineDigits(values);
      i += kWordDigits;
      continue;
    }
    if (count != 0) {
      // The digits shifted to the high bytes, with zeros in front of them.
      mantissa = mantissa * kWholePowersOfTen[count] +
                 CombineDigits(values << (8 * (kWordDigits - count)));
      i += count;
    }
    return mantissa;
  }
  for (; i < text.size(); ++i) {
    const auto digit = static_cast<unsigned char>(text[i] - '0');
    if (digit > 9) break;
    mantissa = mantissa * 10 + digit;
  }
  return mantissa;
}

// What the real grammar takes of a text from a given index on: the characters up to `stop`, and
// the parts of the number they spell. The scan and the conversion below are inlined into both
// parsers, which keeps these parts in registers: passed in memory, they cost as much as the
// gathering of the digits.
struct RealText {
  std::size_t stop = 0;
  bool brokenOff = false;       // the grammar needs more at `stop`: digits, or exponent digits
  std::size_t numberStart = 0;  // the number without a + sign, as std::from_chars takes it
  bool negative = false;
  std::uint64_t mantissa = 0;  // the digits as one integer; exact for at most 19 of them
  std::size_t digits = 0;
  std::size_t fractionDigits = 0;
  long exponent = 0;  // its magnitude stops growing once beyond kLargestExponent
};

[[gnu::always_inline]] inline RealText ScanReal(std::string_view text, std::size_t i) {
  const std::size_t end = text.size();
  RealText real;
  real.numberStart = i;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    real.negative = text[i] == '-';
    if (!real.negative) real.numberStart = i + 1;
    ++i;
  }
  const std::size_t mantissaStart = i;
  std::uint64_t mantissa = GatherDigits(text, i, 0);
  const std::size_t integerDigits = i - mantissaStart;
  if (i < end && text[i] == '.') {
    const std::size_t fractionStart = ++i;
    mantissa = GatherDigits(text, i, mantissa);
    real.fractionDigits = i - fractionStart;
  }
  real.mantissa = mantissa;
  real.digits = integerDigits + real.fractionDigits;
  real.stop = i;
  if (i == mantissaStart) {
    real.brokenOff = true;
    return real;
  }
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    real.stop = i;
    if (i == end || !IsDigit(text[i])) {
      real.brokenOff = true;
      return real;
    }
    long exponent = 0;
    for (; i < end && IsDigit(text[i]); ++i) {
      if (exponent <= kLargestExponent) exponent = exponent * 10 + (text[i] - '0');
    }
    real.exponent = negative ? -exponent : exponent;
    real.stop = i;
  }
  return real;
}

bool ExponentInRange(const RealText& real) {
  return real.exponent >= -kLargestExponent && real.exponent <= kLargestExponent;
}

// The value of a real that the grammar took whole, with its exponent in range; nothing when it
// is beyond the range of a double.
[[gnu::always_inline]] inline std::optional<double> RealValue(std::string_view text,
                                                              const RealText& real) {
  if (real.digits == 0) return real.negative ? -0.0 : 0.0;  // a point alone is 0
  // At most 19 digits make the integer m exactly, the value m * 10^scale; while m and the power
  // of ten are exact in a double, one multiplication or division rounds it correctly (Clinger).
  if (real.digits <= kGatheredDigits) {
    const long scale = real.exponent - static_cast<long>(real.fractionDigits);
    if (real.mantissa <= kExactIntegers && scale >= -kExactPowers && scale <= kExactPowers) {
      const auto m = static_cast<double>(real.mantissa);
      const double power = kPowersOfTen[static_cast<std::size_t>(scale < 0 ? -scale : scale)];
      const double value = scale < 0 ? m / power : m * power;
      // The sign bit set without a branch, which the random signs of data would mispredict.
      const std::uint64_t sign = std::uint64_t{real.negative} << 63;
      return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) | sign);
    }
  }
  const std::string_view number = text.substr(real.numberStart, real.stop - real.numberStart);
  double value = 0;
  const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too small for a double is 0 (or the nearest subnormal), not an error; too large is.
    value = std::strtod(std::string(number).c_str(), nullptr);
  }
  if (std::isinf(value)) return std::nullopt;
  return value;
}

}  // namespace

ParseResult<double> ParseReal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const RealText real = ScanReal(text, i);
  if (real.brokenOff || real.stop < text.size()) return {0, Position(real.stop)};
  const int pastEnd = Position(text.size());
  if (!ExponentInRange(real)) return {0, pastEnd};
  const std::optional<double> value = RealValue(text, real);
  if (!value) return {0, pastEnd};
  return {*value, 0};
}

LeadingReal ParseLeadingReal(std::string_view text) {
  const RealText real = ScanReal(text, 0);
  if (real.brokenOff || !ExponentInRange(real)) return {};
  const std::optional<double> value = RealValue(text, real);
  if (!value) return {};
  return {*value, real.stop};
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
