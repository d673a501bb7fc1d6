/*
 * Refills the buffer that Peek and Buffered read from.
 */
#include "dataset/byte_cursor.h"

#include <algorithm>
#include <span>

namespace korval {

bool ByteCursor::Fill(std::size_t wanted) {
  // Unread bytes move to the front, so each later read appends after them.
  std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(next_),
            buffer_.begin() + static_cast<std::ptrdiff_t>(size_), buffer_.begin());
  size_ -= next_;
  next_ = 0;
  while (size_ < wanted) {
    const std::size_t got = source_.Read(std::span(buffer_).subspan(size_));
    if (got == 0) return false;
    size_ += got;
  }
  return true;
}

}  // namespace korval
