/*
 * Checks FormatFixed, FormatScientific and FormatInteger against exact expected strings, spaces
 * included. The expectations show several rules. Results are right-aligned in a field that is a
 * minimum width, never a limit. Rounding is half away from zero on the value's decimal expansion.
 * Very large magnitudes switch to an exponent form, and infinities and NaN come out as names in
 * the field.
 */
#include "ui/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korval {
namespace {

// One row of the fixed-point table: the value formatted to the given width and decimals must equal
// text exactly.
struct FixedCase {
  double value;
  int width;
  int decimals;
  const char* text;
};

TEST(NumberFormat, Fixed) {
  const FixedCase cases[] = {
      {-2.5, 13, 5, "     -2.50000"},
      {0, 13, 5, "      0.00000"},
      {123.456, 13, 5, "    123.45600"},
      {0.000005, 13, 5, "      0.00001"},  // half away from zero
      {-0.000005, 13, 5, "     -0.00001"},
      {0.0000049, 13, 5, "      0.00000"},
      {-0.000001, 13, 5, "     -0.00000"},  // a negative value keeps its sign
      // Rounding works on the 18-digit expansion 2.67499999999999982.
      {2.675, 0, 2, "2.67"},
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {9.5, 0, 0, "10"},
      {999999.999995, 13, 5, " 999999.99999"},  // 999999.999994999996...
      {12345678.9, 13, 5, "12345678.90000"},    // wider than its field: never cut
      {0.123456789, 11, 8, " 0.12345679"},
      {1.0, 11, 8, " 1.00000000"},
      {7, 0, 0, "7"},
      {1e35, 0, 0, "99999999999999996900000000000000000"},
      {1e36, 13, 5, " 1.00000000000000004E+0036"},
      {-1.5e40, 0, 5, "-1.50000000000000011E+0040"},
  };
  for (const auto& c : cases) {
    // The value is streamed with a failure so the failing row can be told apart.
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text) << c.value;
  }
  // The exponent form of 1e36 is 26 characters (a space, "1.", 17 digits, "E+0036"), twice the
  // requested width of 13, so nothing is cut.
  EXPECT_EQ(FormatFixed(1e36, 13, 5).size(), 26u);
}

TEST(NumberFormat, Scientific) {
  const struct {
    double value;
    int width;
    const char* text;
  } cases[] = {
      {123.456, 13, " 1.2346E+0002"},
      {0, 13, " 0.0000E+0000"},
      {-0.0, 13, " 0.0000E+0000"},
      {-2.5, 13, "-2.5000E+0000"},
      {1.0, 23, " 1.00000000000000E+0000"},
      {-1.5e-300, 23, "-1.50000000000000E-0300"},
      {99999.5, 13, " 1.0000E+0005"},  // rounding carries into the exponent
      {0.125, 10, " 1.3E-0001"},       // two digits, half away from zero
      {5e-324, 13, " 4.9407E-0324"},
      {1.7976931348623157e308, 13, " 1.7977E+0308"},
      {3.0, 8, " 3.0E+0000"},  // at least two digits, longer than its field
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatScientific(c.value, c.width), c.text) << c.value;
  }
}

// Width 0 means no padding, and a number longer than its width is kept whole.
TEST(NumberFormat, Integer) {
  EXPECT_EQ(FormatInteger(5, 3), "  5");
  EXPECT_EQ(FormatInteger(-12, 0), "-12");
  EXPECT_EQ(FormatInteger(12345, 3), "12345");
}

// Non-finite values become INF, -INF or NAN, right-aligned like any number.
TEST(NumberFormat, NonFiniteValuesAreNamedNotGarbled) {
  EXPECT_EQ(FormatScientific(std::numeric_limits<double>::infinity(), 13), "          INF");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 6, 2), "  -INF");
  EXPECT_EQ(FormatFixed(std::nan(""), 5, 2), "  NAN");
}

}  // namespace
}  // namespace korval
