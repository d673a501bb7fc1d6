#include "ui/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace korval {
namespace {

// A finite, non-negative value as its 18 significant decimal digits and the decimal exponent
// of the first one: value = 0.d1d2...d18 x 10^(exponent + 1), i.e. d1.d2... x 10^exponent.
struct DecimalExpansion {
  std::string digits;  // exactly 18 digits; all zeros for 0
  int exponent = 0;
};

DecimalExpansion Expand(double magnitude) {
  char buffer[40];
  // Exact, as printf's "%.17e" (and much quicker).
  const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude,
                                     std::chars_format::scientific, 17);
  *written.ptr = '\0';
  const std::string_view text(buffer, written.ptr);  // d.ddddddddddddddddde[+-]xx
  DecimalExpansion out;
  out.digits.reserve(18);
  out.digits += text[0];
  out.digits += text.substr(2, 17);
  out.exponent = std::atoi(buffer + text.find('e') + 1);
  if (magnitude == 0) out.exponent = 0;
  return out;
}

// Rounds a digit string half away from zero to its first `keep` digits (keep >= 0). Returns
// true when the rounding carried into a new leading digit (e.g. 999 -> 1000).
bool RoundDigits(std::string& digits, int keep) {
  if (keep >= static_cast<int>(digits.size())) {
    digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
    return false;
  }
  const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
  digits.resize(static_cast<std::size_t>(keep));
  if (!up) return false;
  for (int i = keep - 1; i >= 0; --i) {
    char& d = digits[static_cast<std::size_t>(i)];
    if (d != '9') {
      ++d;
      return false;
    }
    d = '0';
  }
  digits = '1' + digits;
  return true;
}

std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string NonFinite(double value, int width) {
  if (std::isnan(value)) return PadLeft("NAN", width);
  return PadLeft(value < 0 ? "-INF" : " INF", width);
}

// The scientific text with `significant` digits (at least 2), before padding.
std::string ScientificText(double value, int significant) {
  std::string out = std::signbit(value) && value != 0 ? "-" : " ";
  const double magnitude = std::fabs(value);
  DecimalExpansion e = Expand(magnitude);
  if (magnitude != 0 && RoundDigits(e.digits, significant)) {
    e.digits.pop_back();
    ++e.exponent;
  }
  if (magnitude == 0) e.digits.assign(static_cast<std::size_t>(significant), '0');
  out += e.digits[0];
  out += '.';
  out += e.digits.substr(1);
  out += 'E';
  out += e.exponent < 0 ? '-' : '+';
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "%04d", std::abs(e.exponent));
  out += exponent;
  return out;
}

}  // namespace

std::string FormatInteger(std::int64_t value, int width) {
  return PadLeft(std::to_string(value), width);
}

std::string FormatScientific(double value, int width) {
  if (!std::isfinite(value)) return NonFinite(value, width);
  const int significant = width - 8 < 2 ? 2 : width - 8;
  return PadLeft(ScientificText(value, significant), width);
}

std::string FormatFixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value, width);
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e36) return PadLeft(ScientificText(value, 18), width);
  const DecimalExpansion e = Expand(magnitude);
  // Digits before the point: exponent + 1 (none when the value is below 1).
  const int integerDigits = magnitude == 0 ? 0 : e.exponent + 1;
  std::string digits;  // the value's digits from the first integer place on
  int leading = integerDigits;
  if (integerDigits <= 0) {
    digits.assign(static_cast<std::size_t>(-integerDigits), '0');
    digits += e.digits;
    leading = 0;
  } else {
    digits = e.digits;
  }
  if (magnitude == 0) digits.clear();
  if (RoundDigits(digits, leading + decimals)) ++leading;
  std::string out;
  if (value < 0) out += '-';
  if (leading == 0) {
    out += '0';
  } else {
    out.append(digits, 0, static_cast<std::size_t>(leading));
  }
  if (decimals > 0) {
    out += '.';
    out += digits.substr(static_cast<std::size_t>(leading));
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
