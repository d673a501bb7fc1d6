#pragma once

#include <cstdint>
#include <string>

namespace korval {

// The text forms in which the program writes numbers. A width of 0 adds no blanks; fields are
// padded on the left and never cut.

// Decimal digits, "-" in front of a negative value.
std::string FormatInteger(std::int64_t value, int width = 0);

// Fixed point with `decimals` places, rounded half away from zero on the value's
// 18-significant-digit decimal expansion. A magnitude of 1E36 or more is written in the
// scientific form with 18 significant digits instead.
std::string FormatFixed(double value, int width, int decimals);

// max(2, width - 8) significant digits: sign or blank, d.ddd, E, exponent sign, four exponent
// digits; rounded half away from zero. The text is width characters for width >= 10.
std::string FormatScientific(double value, int width);

// The shortest text that reads back as the same double, as the C++ library writes it (e.g.
// 0.1, 2.5e-07, -3); for scripts, which read every digit.
std::string FormatShortest(double value);

// The two notations a person chooses for listings and reports.
enum class NumberNotation : char { kDecimal = 'D', kScientific = 'S' };

// A value in the 13-character columns of listings and reports: fixed point with `decimals`
// places, or scientific.
std::string FormatColumnValue(double value, NumberNotation notation, int decimals = 5);

}  // namespace korval
