#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korval {

// The capital of a letter a..z; every other character or key code is left as it is.
constexpr int Capital(int c) {
  return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}
constexpr char Capital(char c) {
  return static_cast<char>(Capital(static_cast<int>(c)));
}

// Whether a byte of UTF-8 text starts a character (a continuation byte does not).
constexpr bool StartsCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The UTF-8 bytes of one character (a key code 128..255 is the Latin-1 character).
std::string EncodeUtf8(char32_t character);

// Splits UTF-8 text into characters; a byte that is not valid UTF-8 stands for itself
// (Latin-1), so no input is ever lost.
template <class Visit>
void ForEachCharacter(std::string_view utf8, Visit visit) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (lead < 0x80 || i + static_cast<std::size_t>(extra) >= utf8.size()) extra = 0;
    char32_t code = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
    bool valid = true;
    for (int k = 1; k <= extra && valid; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      extra = 0;
      code = lead;
    }
    visit(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

// How many characters UTF-8 text holds (see ForEachCharacter).
std::size_t CharacterCount(std::string_view utf8);

// The first `count` characters of UTF-8 text (see ForEachCharacter), as UTF-8.
std::string FirstCharacters(std::string_view utf8, std::size_t count);

}  // namespace korval
