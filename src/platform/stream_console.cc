#include "platform/stream_console.h"

#include "ui/failures.h"

namespace korval {
namespace {

// Reads answered after the input has ended before the program is stopped: enough for every
// dialogue to unwind with Escape, few enough that nothing ever spins.
constexpr int kReadsAllowedAfterEnd = 64;

}  // namespace

StreamConsole::StreamConsole(int keyboardFd, std::FILE* output)
    : keyboard_(std::make_unique<Terminal>(keyboardFd, keyboardFd, Terminal::Output::kProcessed)),
      output_(output) {}

int StreamConsole::NextByte() {
  const int byte = std::getc(input_);
  if (byte == '\r') {
    const int next = std::getc(input_);
    if (next != '\n' && next != EOF) std::ungetc(next, input_);
    return '\n';
  }
  return byte;
}

int StreamConsole::AtEndOfInput() {
  if (++readsAfterEnd_ > kReadsAllowedAfterEnd) throw InputEnded();
  return kEscapeKey;
}

int StreamConsole::ReadKeyboardKey() {
  std::fflush(output_);
  if (keyboard_) {
    for (;;) {
      try {
        const TerminalInput input = keyboard_->ReadInput();
        if (input.kind == TerminalInput::Kind::kKey) return input.key;
      } catch (const InputEnded&) {
        return AtEndOfInput();
      }
    }
  }
  const int byte = NextByte();
  if (byte == EOF) return AtEndOfInput();
  return byte == '\n' ? kEnterKey : byte;
}

std::string StreamConsole::ReadLine() {
  if (keyboard_) return Console::ReadLine();
  std::fflush(output_);
  std::string line;
  int byte = NextByte();
  if (byte == EOF) {
    AtEndOfInput();
    Write(kLineEnd);
    return line;
  }
  while (byte != EOF && byte != '\n') {
    line += static_cast<char>(byte);
    byte = NextByte();
  }
  Write(line);
  Write(kLineEnd);
  return line;
}

void StreamConsole::ClearScreen() {
  screen_.Clear();
  if (!atLineStart_) {
    std::fputc('\n', output_);
    atLineStart_ = true;
  }
}

void StreamConsole::WriteToScreen(std::string_view text) {
  screen_.Write(text);
  for (char c : text) {
    if (c == '\r') continue;
    std::fputc(c, output_);
    atLineStart_ = c == '\n';
  }
}

void StreamConsole::EndSession(bool) {
  if (!atLineStart_) std::fputc('\n', output_);
  std::fflush(output_);
  if (keyboard_) keyboard_->Restore();
}

}  // namespace korval
