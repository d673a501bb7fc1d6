// The whole-number grammar: never crashes, and every text it accepts is a decimal number of
// magnitude up to 2147483647 or a hexadecimal one of up to 32 bits, kept as its low 16 bits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/number_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto result = korval::ParseWholeNumber(text);
  if (!result.valid()) {
    if (result.value != 0 || result.errorPosition < 1 ||
        result.errorPosition > static_cast<int>(text.size()) + 1) {
      std::abort();
    }
    return 0;
  }
  std::size_t i = text.find_first_not_of(' ');
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  const bool hexadecimal = text[i] == '$';
  const std::string digits = text.substr(hexadecimal ? i + 1 : i);
  if (digits.empty()) std::abort();
  char* end = nullptr;
  const unsigned long long magnitude = std::strtoull(digits.c_str(), &end, hexadecimal ? 16 : 10);
  if (*end != '\0') std::abort();
  if (magnitude > (hexadecimal ? 0xFFFFFFFFull : 2147483647ull)) std::abort();
  const auto bits = static_cast<std::uint32_t>(negative ? 0ull - magnitude : magnitude);
  if (result.value != static_cast<std::int16_t>(static_cast<std::uint16_t>(bits))) std::abort();
  return 0;
}
