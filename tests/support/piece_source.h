#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "ui/byte_source.h"

namespace korval {

// The bytes of a text, at most `piece` of them per read, as a pipe may deliver them.
class PieceSource : public ByteSource {
 public:
  PieceSource(std::string_view text, std::size_t piece) : rest_(text), piece_(piece) {}

  std::size_t Read(std::span<char> buffer) override {
    const std::size_t count = std::min({buffer.size(), rest_.size(), piece_});
    std::copy_n(rest_.data(), count, buffer.data());
    rest_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view rest_;
  std::size_t piece_;
};

// A text without end: `start`, then `repeated` again and again. It counts the bytes it gave.
class EndlessSource : public ByteSource {
 public:
  EndlessSource(std::string start, std::string repeated)
      : start_(std::move(start)), repeated_(std::move(repeated)) {}

  std::size_t Read(std::span<char> buffer) override {
    for (char& c : buffer) {
      c = given_ < start_.size() ? start_[given_]
                                 : repeated_[(given_ - start_.size()) % repeated_.size()];
      ++given_;
    }
    return buffer.size();
  }

  std::size_t given() const { return given_; }

 private:
  std::string start_;
  std::string repeated_;
  std::size_t given_ = 0;
};

}  // namespace korval
