/*
 * Gives a test a Terminal whose input is the read end of a keyboard pipe and whose output is the
 * write end of a display pipe. Type feeds the keyboard pipe, HangUp closes it, Displayed drains
 * what the terminal wrote, and Keys polls the terminal until it reports something other than a
 * key.
 */
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace korval {

// A Terminal over two pipes: the test types into one and reads what the terminal wrote from
// the other.
class PipeTerminal {
 public:
  PipeTerminal() {
    EXPECT_EQ(::pipe2(keyboard_, O_CLOEXEC), 0);
    // O_NONBLOCK lets Displayed's read loop end with -1 once the pipe is empty, instead of
    // blocking.
    EXPECT_EQ(::pipe2(display_, O_CLOEXEC | O_NONBLOCK), 0);
    terminal_.emplace(keyboard_[0], display_[1]);
  }
  ~PipeTerminal() {
    // The terminal goes before the descriptors it was built on are closed.
    terminal_.reset();
    for (int fd : {keyboard_[0], keyboard_[1], display_[0], display_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }

  Terminal& terminal() { return *terminal_; }
  void Type(std::string_view bytes) {
    ASSERT_EQ(::write(keyboard_[1], bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  void HangUp() {
    ::close(keyboard_[1]);
    // Marked -1 so the destructor does not close it a second time.
    keyboard_[1] = -1;
  }
  std::string Displayed() {
    std::string out;
    char buffer[1024];
    ssize_t count;
    while ((count = ::read(display_[0], buffer, sizeof buffer)) > 0) {
      out.append(buffer, static_cast<std::size_t>(count));
    }
    return out;
  }
  // The keys typed so far.
  std::vector<int> Keys() {
    std::vector<int> keys;
    for (;;) {
      const TerminalInput input = terminal_->ReadInput(std::chrono::milliseconds(0));
      if (input.kind != TerminalInput::Kind::kKey) return keys;
      keys.push_back(input.key);
    }
  }

 private:
  int keyboard_[2] = {-1, -1};
  int display_[2] = {-1, -1};
  std::optional<Terminal> terminal_;
};

}  // namespace korval
