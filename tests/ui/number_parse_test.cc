#include "ui/number_parse.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace korval {
namespace {

TEST(NumberParse, RealGrammar) {
  const struct {
    const char* text;
    double value;
    int errorPosition;
  } cases[] = {
      {"12", 12, 0},
      {" 12", 12, 0},
      {"12 ", 0, 3},
      {"1,5", 0, 2},
      {".", 0, 0},
      {"-.5", -0.5, 0},
      {"+3.", 3, 0},
      {"760.", 760, 0},
      {".11019", 0.11019, 0},
      {"1e3", 1000, 0},
      {"2.5E-3", 0.0025, 0},
      {"1E400", 0, 6},
      {"1E-400", 0, 0},  // too small is not an error
      {"0E4998", 0, 0},
      {"1E4999", 0, 7},
      {"1.5x", 0, 4},
      {"", 0, 1},
      {"   ", 0, 4},
      {"-", 0, 2},
      {"5E", 0, 3},
      {"5E+", 0, 4},
      {"5Ex", 0, 3},
      {"E5", 0, 1},
      {"x", 0, 1},
      {"1.7976931348623157E308", 1.7976931348623157e308, 0},
      {"1.8E308", 0, 8},
  };
  for (const auto& c : cases) {
    const auto result = ParseReal(c.text);
    EXPECT_EQ(result.errorPosition, c.errorPosition) << '"' << c.text << '"';
    EXPECT_EQ(result.value, c.value) << '"' << c.text << '"';
  }
}

// Every valid real reads as the C library's correctly rounded conversion of its text, whether
// it takes the quick way (at most 19 digits, a power of ten up to 22) or not: random digits,
// points, signs and exponents around those limits.
TEST(NumberParse, RealsAreCorrectlyRounded) {
  std::mt19937 random(6);
  const auto digits = [&](int most) {
    std::string text;
    for (int k = std::uniform_int_distribution(0, most)(random); k > 0; --k) {
      text += static_cast<char>('0' + random() % 10);
    }
    return text;
  };
  for (int trial = 0; trial < 200000; ++trial) {
    std::string text = random() % 3 == 0 ? "-" : "";
    text += digits(trial % 2 == 0 ? 8 : 24);
    if (random() % 2 == 0) text += "." + digits(trial % 3 == 0 ? 6 : 22);
    if (random() % 2 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
    const auto result = ParseReal(text);
    if (text.find_first_of("0123456789") == std::string::npos) continue;
    if (text.find_first_of("0123456789") > text.find('e')) continue;  // no mantissa digits
    ASSERT_TRUE(result.valid()) << text;
    ASSERT_EQ(result.value, std::strtod(text.c_str(), nullptr)) << text;
    ASSERT_EQ(std::signbit(result.value), std::signbit(std::strtod(text.c_str(), nullptr))) << text;
    // The same number at the front of a longer text, which is read past the number's end.
    const LeadingReal leading = ParseLeadingReal(text + " 0123456789");
    ASSERT_EQ(leading.length, text.size()) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(leading.value),
              std::bit_cast<std::uint64_t>(result.value))
        << text;
  }
}

// A real at the front of a text ends at the first character the grammar cannot take; what it
// took must be a whole real.
TEST(NumberParse, LeadingReal) {
  const struct {
    const char* text;
    double value;
    std::size_t length;  // 0: no real
  } cases[] = {
      {"12 3", 12, 2},
      {"1.5x", 1.5, 3},
      {"2.5E-3,1", 0.0025, 6},
      {"1e5e5", 1e5, 3},
      {"-.5\r\n", -0.5, 3},
      {". 1", 0, 1},
      {"12345678.12345678 ", 12345678.12345678, 17},
      {"0.0312774 4.01389\n", 0.0312774, 9},
      {"123456789012345678901234567890 ", 123456789012345678901234567890.0, 30},
      {"5e", 0, 0},
      {"5E+ 1", 0, 0},
      {"1E4999 ", 0, 0},
      {"1E400 ", 0, 0},
      {" 1", 0, 0},
      {"x1", 0, 0},
      {"-", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    const LeadingReal leading = ParseLeadingReal(c.text);
    EXPECT_EQ(leading.length, c.length) << '"' << c.text << '"';
    EXPECT_EQ(leading.value, c.value) << '"' << c.text << '"';
  }
}

TEST(NumberParse, WholeNumberGrammar) {
  const struct {
    const char* text;
    int value;
    int errorPosition;
  } cases[] = {
      {"200", 200, 0},
      {" -1", -1, 0},
      {"3.0", 0, 2},
      {"$C8", 200, 0},
      {"$c8", 200, 0},
      {"-$10", -16, 0},
      {"65736", 200, 0},  // 200 + 65536: the low 16
                          // bits
      {"32768", -32768, 0},
      {"2147483647", -1, 0},
      {"2147483648", 0, 10},
      {"-2147483648", 0, 11},
      {"$FFFFFFFF", -1, 0},
      {"$100000000", 0, 10},
      {"$", 0, 2},
      {"$G", 0, 2},
      {"", 0, 1},
      {"+", 0, 2},
      {"12 ", 0, 3},
      {"x", 0, 1},
  };
  for (const auto& c : cases) {
    const auto result = ParseWholeNumber(c.text);
    EXPECT_EQ(result.errorPosition, c.errorPosition) << '"' << c.text << '"';
    EXPECT_EQ(result.value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace korval
