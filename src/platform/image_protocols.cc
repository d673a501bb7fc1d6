/*
 * Builds the escape sequences that hand PNG bytes to terminals using the kitty graphics protocol
 * or iTerm2 inline images. Both encode the data with the local Base64. Kitty data is split into
 * chunks, each its own escape sequence, and only the first chunk carries the display keys.
 */
#include "platform/image_protocols.h"

#include <algorithm>
#include <cstdint>

namespace korval {
namespace {

constexpr std::size_t kKittyChunk = 4096;  // base64 characters per escape sequence at most

}  // namespace

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Every 3 bytes become 4 characters, rounded up: 5 bytes give 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      // A short last group is padded with zero bits.
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      // n input bytes give n + 1 digits, and the rest are '='; for example, 1 byte gives two
      // digits and "==".
      text += k <= n ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
    }
  }
  return text;
}

std::string KittyImage(std::string_view png, int id, int columns, int rows) {
  const std::string data = Base64(png);
  std::string out;
  // The at == 0 test makes empty data still produce one sequence, with m=0 and no payload.
  for (std::size_t at = 0; at < data.size() || at == 0; at += kKittyChunk) {
    // m=1 marks every chunk but the last; 10000 characters give chunks at 0, 4096 and 8192, the
    // last with m=0.
    const bool more = at + kKittyChunk < data.size();
    out += "\x1b_G";
    if (at == 0) {
      // Transmit and show a PNG (f=100) sent here (t=d), scaled to the cells; the cursor
      // does not move (C=1) and nothing is answered (q=2).
      out += "a=T,f=100,t=d,i=" + std::to_string(id) + ",c=" + std::to_string(columns) +
             ",r=" + std::to_string(rows) + ",C=1,q=2,";
    }
    out += more ? "m=1;" : "m=0;";
    out += data.substr(at, kKittyChunk);
    out += "\x1b\\";
  }
  return out;
}

std::string KittyDelete(int id) {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\";
}

std::string ItermImage(std::string_view png, int columns, int rows) {
  // size is the PNG's byte count, not the base64 length. The sequence ends with BEL.
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(columns) + ";height=" + std::to_string(rows) +
         ";preserveAspectRatio=0:" + Base64(png) + "\a";
}

}  // namespace korval
