// The real-number grammar: never crashes, and every text it accepts converts to the same double
// as the C library's correctly rounded conversion of the same text, and reads the same at the
// front of a longer text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/number_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto result = korval::ParseReal(text);
  if (!result.valid()) {
    if (result.value != 0 || result.errorPosition < 1 ||
        result.errorPosition > static_cast<int>(text.size()) + 1) {
      std::abort();
    }
    return 0;
  }
  if (!std::isfinite(result.value)) std::abort();
  // Without its leading blanks and followed by more text, the same real is read at the front.
  const std::size_t start = text.find_first_not_of(' ');
  const korval::LeadingReal leading = korval::ParseLeadingReal(text.substr(start) + " 12345678");
  if (leading.length != text.size() - start ||
      std::memcmp(&leading.value, &result.value, sizeof(double)) != 0) {
    std::abort();
  }
  // A point without digits on either side reads as 0; strtod does not take it.
  if (text.find_first_of("0123456789") == std::string::npos) {
    if (result.value != 0) std::abort();
    return 0;
  }
  char* end = nullptr;
  const double reference = std::strtod(text.c_str(), &end);
  if (reference != result.value) {
    std::fprintf(stderr, "\"%s\": %.17g, reference %.17g\n", text.c_str(), result.value, reference);
    std::abort();
  }
  return 0;
}
