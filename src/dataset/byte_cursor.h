#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/byte_source.h"

namespace korval {

// Reads a ByteSource byte by byte through a buffer of fixed size, so that a reader holds no
// more than that however long its input is, and counts lines: a line ends at CR LF, at a CR
// alone or at an LF alone.
class ByteCursor {
 public:
  static constexpr int kEnd = -1;  // what Peek gives after the last byte

  explicit ByteCursor(ByteSource& source) : source_(source) {}
  ByteCursor(const ByteCursor&) = delete;
  ByteCursor& operator=(const ByteCursor&) = delete;

  // The byte `ahead` places after the next one (0: the next one itself) as 0..255, or kEnd.
  int Peek(std::size_t ahead = 0) {
    if (next_ + ahead >= size_ && !Fill(ahead + 1)) return kEnd;
    return static_cast<unsigned char>(buffer_[next_ + ahead]);
  }

  // Passes the next byte; there must be one (Peek() is not kEnd).
  void Skip() {
    const char c = buffer_[next_++];
    if (c == '\r' || (c == '\n' && previous_ != '\r')) ++line_;
    previous_ = c;
  }

  // The bytes buffered from the next one on: at least one, unless the bytes have ended.
  std::string_view Buffered() {
    if (next_ == size_ && !Fill(1)) return {};
    return {buffer_.data() + next_, size_ - next_};
  }

  // Passes `count` buffered bytes, none of them a CR or an LF.
  void SkipWithinLine(std::size_t count) {
    if (count == 0) return;
    next_ += count;
    previous_ = buffer_[next_ - 1];
  }

  // Passes `count` buffered bytes that finish the current line: they end in its line end (CR,
  // LF or CR LF), and hold no other CR or LF.
  void SkipLine(std::size_t count) {
    next_ += count;
    previous_ = buffer_[next_ - 1];
    ++line_;
  }

  // The line (from 1) on which the next byte stands.
  std::int64_t line() const { return line_; }

 private:
  // Moves the unread bytes to the front of the buffer and reads until `wanted` of them are
  // there; false when the bytes end first.
  bool Fill(std::size_t wanted);

  static constexpr std::size_t kBufferSize = 32768;

  ByteSource& source_;
  std::array<char, kBufferSize> buffer_;
  std::size_t next_ = 0;
  std::size_t size_ = 0;
  std::int64_t line_ = 1;
  char previous_ = 0;
};

}  // namespace korval
