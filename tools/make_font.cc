// Turns the readable source of the 4 x 6 dot-matrix font (data/font/4x6.txt) into the font
// file the plotting kernel reads (4x6.fon): 95 glyphs of 3 bytes for characters 32..126.
// Glyph rows 0 and 1 are the low and high nibble of its third byte, rows 2 and 3 of the second,
// rows 4 and 5 of the first; bit 3 of a nibble is the leftmost dot.
//
// Usage: make_font SOURCE OUTPUT
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirst = 32;
constexpr int kLast = 126;
constexpr std::size_t kRows = 6;
constexpr std::size_t kColumns = 4;

struct SourceError {
  int line;
  std::string message;
};

// Lines without comments (';' in column 1), numbered from 1.
std::vector<std::pair<int, std::string>> ReadLines(std::istream& in) {
  std::vector<std::pair<int, std::string>> lines;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == ';') continue;
    lines.emplace_back(number, line);
  }
  return lines;
}

std::vector<std::uint8_t> Compile(const std::vector<std::pair<int, std::string>>& lines) {
  std::vector<std::uint8_t> font;
  std::size_t at = 0;
  const auto next = [&]() -> const std::pair<int, std::string>* {
    while (at < lines.size() && lines[at].second.empty()) ++at;
    return at < lines.size() ? &lines[at++] : nullptr;
  };
  for (int code = kFirst; code <= kLast; ++code) {
    const auto* header = next();
    if (header == nullptr) throw SourceError{0, "glyph " + std::to_string(code) + " is missing"};
    std::istringstream fields(header->second);
    int given = -1;
    if (!(fields >> given) || given != code) {
      throw SourceError{header->first, "expected the header of glyph " + std::to_string(code)};
    }
    std::array<int, kRows> rows{};
    for (std::size_t r = 0; r < kRows; ++r) {
      if (at >= lines.size()) throw SourceError{0, "glyph " + std::to_string(code) + " is cut"};
      const auto& [number, text] = lines[at++];
      if (text.size() != kColumns || text.find_first_not_of("#.") != std::string::npos) {
        throw SourceError{number, "a glyph row is four of '#' and '.'"};
      }
      for (std::size_t k = 0; k < kColumns; ++k) {
        if (text[k] == '#') rows[r] |= 8 >> k;
      }
    }
    font.push_back(static_cast<std::uint8_t>(rows[4] | rows[5] << 4));
    font.push_back(static_cast<std::uint8_t>(rows[2] | rows[3] << 4));
    font.push_back(static_cast<std::uint8_t>(rows[0] | rows[1] << 4));
  }
  if (const auto* extra = next(); extra != nullptr) {
    throw SourceError{extra->first, "text after the last glyph"};
  }
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_font SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream source(argv[1]);
  if (!source) {
    std::cerr << "make_font: cannot open " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::uint8_t> font;
  try {
    font = Compile(ReadLines(source));
  } catch (const SourceError& error) {
    std::cerr << argv[1] << ":" << error.line << ": " << error.message << "\n";
    return 1;
  }
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output.write(reinterpret_cast<const char*>(font.data()),
               static_cast<std::streamsize>(font.size()));
  output.close();
  if (!output) {
    std::cerr << "make_font: cannot write " << argv[2] << "\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
