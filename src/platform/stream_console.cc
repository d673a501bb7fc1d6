/*
 * Implements the plain-text console over a stdio stream. Output has CRs stripped and goes through
 * fwrite, while a TextScreen follows the cursor so dialogues can ask for positions. Input comes
 * either from a raw-mode Terminal (keyboard_ set) or from a descriptor buffered in input_:
 * PeekByte waits and fills the buffer, and NextByte consumes it with CR, LF and CR LF folded to
 * '\n'. Reads flush output first, and the first output error is kept for OutputFailure.
 */
#include "platform/stream_console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "ui/characters.h"
#include "ui/failures.h"

namespace korval {

std::unique_ptr<StreamConsole> StreamConsole::WithKeyStream(int inputFd, std::FILE* output) {
  return std::unique_ptr<StreamConsole>(new StreamConsole(inputFd, nullptr, output));
}

std::unique_ptr<StreamConsole> StreamConsole::WithKeyboard(int keyboardFd, std::FILE* output) {
  // One descriptor serves the Terminal both ways, and inputFd_ stays -1 because every read in this
  // mode goes through keyboard_.
  auto keyboard = std::make_unique<Terminal>(keyboardFd, keyboardFd, Terminal::Output::kProcessed);
  return std::unique_ptr<StreamConsole>(new StreamConsole(-1, std::move(keyboard), output));
}

StreamConsole::StreamConsole(int inputFd, std::unique_ptr<Terminal> keyboard, std::FILE* output)
    : inputFd_(inputFd), keyboard_(std::move(keyboard)), output_(output) {}

std::optional<unsigned char> StreamConsole::PeekByte(
    std::optional<std::chrono::milliseconds> wait) {
  for (;;) {
    // A pending CR swallows one LF that follows it, even one arriving in a later read: "a\r\nb"
    // gives 'a', '\n', 'b'.
    if (lineFeedEndsCarriageReturn_ && !input_.empty()) {
      lineFeedEndsCarriageReturn_ = false;
      if (input_.front() == '\n') input_.erase(0, 1);
      continue;
    }
    if (!input_.empty()) return static_cast<unsigned char>(input_.front());
    if (ended_) return std::nullopt;
    pollfd fd{inputFd_, POLLIN, 0};
    // No wait means an infinite timeout; a timeout gives nullopt with the buffer untouched, and an
    // interrupted poll is retried.
    const int ready = ::poll(&fd, 1, wait ? static_cast<int>(wait->count()) : -1);
    if (ready == 0) return std::nullopt;
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "waiting for input");
    }
    char buffer[4096];
    const ssize_t count = ::read(inputFd_, buffer, sizeof buffer);
    if (count > 0) {
      input_.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      ended_ = true;  // an input that cannot be read has ended too
    }
  }
}

unsigned char StreamConsole::NextByte() {
  const std::optional<unsigned char> byte = PeekByte(std::nullopt);
  if (!byte) throw InputEnded();
  input_.erase(0, 1);
  if (*byte != '\r') return *byte;
  // The flag makes the next peek drop an LF that comes straight after this CR.
  lineFeedEndsCarriageReturn_ = true;
  return '\n';
}

int StreamConsole::ReadKeyboardKey() {
  FlushOutput();
  if (keyboard_) {
    for (;;) {
      // Loops past anything the terminal reports that is not a key.
      const TerminalInput input = keyboard_->ReadInput();
      if (input.kind == TerminalInput::Kind::kKey) return input.key;
    }
  }
  const unsigned char byte = NextByte();
  return byte == '\n' ? kEnterKey : byte;
}

std::string StreamConsole::ReadLine() {
  // With a keyboard the base class builds the line key by key, echoing as it goes; otherwise the
  // whole line is read and echoed at once.
  if (keyboard_) return Console::ReadLine();
  FlushOutput();
  // The first byte is read apart: at the end of the input there is no line.
  std::string line;
  int characters = 0;
  for (unsigned char byte = NextByte(); byte != '\n'; byte = NextByte()) {
    // StartsCharacter counts lead bytes, so a multibyte character counts once; bytes beyond
    // kLongestTypedLine characters are consumed but dropped.
    if (StartsCharacter(static_cast<char>(byte))) ++characters;
    if (characters <= kLongestTypedLine) line += static_cast<char>(byte);
    // A line cut short by the end of the input is still a line.
    if (!PeekByte(std::nullopt)) break;
  }
  Write(line);
  Write(kLineEnd);
  return line;
}

bool StreamConsole::EscapeWithin(std::chrono::milliseconds wait) {
  FlushOutput();
  if (keyboard_) return keyboard_->EscapeTypedWithin(wait).kind == TerminalInput::Kind::kKey;
  const std::optional<unsigned char> byte = PeekByte(wait);
  // An ended input throws as NextByte does; a plain timeout returns false.
  if (!byte && ended_) throw InputEnded();
  if (byte == kEscapeKey) {
    NextByte();
    return true;
  }
  // Another key stays for the dialogue; the time passes all the same.
  if (byte) std::this_thread::sleep_for(wait);
  return false;
}

void StreamConsole::ClearScreen() {
  screen_.Clear();
  if (!atLineStart_) {
    Send("\n");
    atLineStart_ = true;
  }
}

void StreamConsole::WriteToScreen(std::string_view text) {
  // screen_ still gets the CRs so its column follows them; the stream gets LF-only text.
  screen_.Write(text);
  std::string plain;
  plain.reserve(text.size());
  for (const char c : text) {
    if (c != '\r') plain += c;
  }
  if (plain.empty()) return;
  Send(plain);
  // Remembers whether the last byte sent ended a line, so ClearScreen and EndSession add a newline
  // only when one is missing.
  atLineStart_ = plain.back() == '\n';
}

void StreamConsole::Send(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), output_) != bytes.size()) NoteOutputFailure();
}

void StreamConsole::FlushOutput() {
  if (std::fflush(output_) != 0) NoteOutputFailure();
}

void StreamConsole::NoteOutputFailure() {
  // Keeps only the first failure; a failing call that left errno at 0 is recorded as EIO.
  if (outputError_ == 0) outputError_ = errno != 0 ? errno : EIO;
}

void StreamConsole::EndSession(bool) {
  if (!atLineStart_) Send("\n");
  FlushOutput();
  if (keyboard_) keyboard_->Restore();
}

std::string StreamConsole::OutputFailure() const {
  if (outputError_ == 0) return {};
  return std::error_code(outputError_, std::generic_category()).message();
}

}  // namespace korval
