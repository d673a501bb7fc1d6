#include "ui/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

namespace korval {
namespace {

// A finite, non-negative value as its 18 significant decimal digits and the decimal exponent
// of the first one: value = 0.d1d2...d18 x 10^(exponent + 1), i.e. d1.d2... x 10^exponent.
struct DecimalExpansion {
  static constexpr int kDigits = 18;
  std::array<char, kDigits> digits;  // all '0' for 0
  int exponent = 0;

  // The k-th digit (from 0), '0' beyond the 18th.
  char Digit(int k) const { return k < kDigits ? digits[static_cast<std::size_t>(k)] : '0'; }
};

DecimalExpansion Expand(double magnitude) {
  char buffer[40];
  // Exact, as printf's "%.17e" (and much quicker).
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
  const std::string_view text(buffer, written.ptr);  // d.ddddddddddddddddde[+-]xx
  DecimalExpansion out;
  out.digits[0] = text[0];
  std::copy_n(text.data() + 2, DecimalExpansion::kDigits - 1, out.digits.begin() + 1);
  // The exponent: e, its sign, its digits.
  const std::size_t e = text.find('e');
  std::from_chars(text.data() + e + 2, text.data() + text.size(), out.exponent);
  if (text[e + 1] == '-') out.exponent = -out.exponent;
  return out;
}

// Rounds a digit string half away from zero to its first `keep` digits, given the digit after
// them. Returns true when the rounding carried into a new leading digit (e.g. 999 -> 1000),
// which the caller puts in front.
bool RoundDigits(std::span<char> digits, char next) {
  if (next < '5') return false;
  for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
    if (*d != '9') {
      ++*d;
      return false;
    }
    *d = '0';
  }
  return true;
}

// `text` right-aligned in `width` characters (never cut).
std::string PadLeft(std::string_view text, int width) {
  const auto size = static_cast<int>(text.size());
  std::string out(static_cast<std::size_t>(std::max(width - size, 0)), ' ');
  out += text;
  return out;
}

std::string NonFinite(double value, int width) {
  if (std::isnan(value)) return PadLeft("NAN", width);
  return PadLeft(value < 0 ? "-INF" : " INF", width);
}

// The scientific text with `significant` digits (at least 2; beyond the 18 of the expansion
// zeros), padded to `width`.
std::string ScientificText(double value, int significant, int width) {
  const double magnitude = std::fabs(value);
  const DecimalExpansion e = Expand(magnitude);
  std::string digits(static_cast<std::size_t>(significant) + 1, '0');
  for (int k = 0; k < significant; ++k) digits[static_cast<std::size_t>(k) + 1] = e.Digit(k);
  int exponent = e.exponent;
  std::size_t first = 1;
  if (magnitude != 0 && RoundDigits(std::span(digits).subspan(1), e.Digit(significant))) {
    // 9.99... became 10.0...: one digit more in front, the last one dropped.
    digits[0] = '1';
    first = 0;
    ++exponent;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(significant) + 8);
  text += std::signbit(value) && value != 0 ? '-' : ' ';
  text += digits[first];
  text += '.';
  text.append(digits, first + 1, static_cast<std::size_t>(significant) - 1);
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  const int shown = std::abs(exponent);  // at most 324
  for (const int place : {1000, 100, 10, 1}) text += static_cast<char>('0' + shown / place % 10);
  return PadLeft(text, width);
}

}  // namespace

std::string FormatInteger(std::int64_t value, int width) {
  return PadLeft(std::to_string(value), width);
}

std::string FormatScientific(double value, int width) {
  if (!std::isfinite(value)) return NonFinite(value, width);
  const int significant = width - 8 < 2 ? 2 : width - 8;
  return ScientificText(value, significant, width);
}

std::string FormatFixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value, width);
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e36) return ScientificText(value, DecimalExpansion::kDigits, width);
  const DecimalExpansion e = Expand(magnitude);
  // Digits before the point: exponent + 1 (none when the value is below 1). The digits from
  // the first integer place on are kept to `decimals` places; the next one rounds them.
  const int integerDigits = magnitude == 0 ? 0 : e.exponent + 1;
  const int zeros = std::max(-integerDigits, 0);  // between the point and the first digit
  int leading = std::max(integerDigits, 0);
  const int keep = leading + decimals;
  const auto digitAt = [&](int k) {
    return magnitude == 0 || k < zeros ? '0' : e.Digit(k - zeros);
  };
  std::string digits(static_cast<std::size_t>(keep) + 1, '0');
  for (int k = 0; k < keep; ++k) digits[static_cast<std::size_t>(k) + 1] = digitAt(k);
  std::size_t first = 1;
  if (RoundDigits(std::span(digits).subspan(1), digitAt(keep))) {
    digits[0] = '1';
    first = 0;
    ++leading;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(keep) + 4);
  if (value < 0) out += '-';
  if (leading == 0) {
    out += '0';
  } else {
    out.append(digits, first, static_cast<std::size_t>(leading));
  }
  if (decimals > 0) {
    out += '.';
    out.append(digits, first + static_cast<std::size_t>(leading),
               static_cast<std::size_t>(decimals));
  }
  return PadLeft(out, width);
}

std::string FormatShortest(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::string FormatColumnValue(double value, NumberNotation notation, int decimals) {
  constexpr int kColumnWidth = 13;
  return notation == NumberNotation::kDecimal ? FormatFixed(value, kColumnWidth, decimals)
                                              : FormatScientific(value, kColumnWidth);
}

}  // namespace korval
