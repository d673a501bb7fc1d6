#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace korval {

// Anything bytes are read from in pieces: a file, standard input, a text in memory. Readers
// take what they need through a buffer of their own, so that what they hold does not grow
// with the input.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Up to buffer.size() of the next bytes into `buffer`; their number, 0 at the end of the bytes
  // or after a failure.
  virtual std::size_t Read(std::span<char> buffer) = 0;

  // Why the bytes could not be read (opened or read), e.g. "Permission denied"; empty while
  // all was well.
  virtual std::string_view failure() const { return {}; }
};

// The bytes of a text in memory, which must outlive the source.
class TextSource : public ByteSource {
 public:
  explicit TextSource(std::string_view text) : rest_(text) {}

  std::size_t Read(std::span<char> buffer) override {
    const std::size_t count = std::min(buffer.size(), rest_.size());
    std::copy_n(rest_.data(), count, buffer.data());
    rest_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view rest_;
};

}  // namespace korval
