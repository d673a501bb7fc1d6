#include "dialogue/file_name.h"

namespace korval {

std::string ReadFileName(Console& console) {
  const std::string line = console.ReadLine();
  // Cut after the 80th character, not inside one: the line is UTF-8.
  int characters = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const bool startsCharacter = (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    if (startsCharacter && ++characters > kLongestFileName) return line.substr(0, i);
  }
  return line;
}

}  // namespace korval
