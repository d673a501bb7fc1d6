#include "platform/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "support/virtual_terminal.h"

namespace korval {
namespace {

// A TerminalConsole over pipes, its output shown by a virtual terminal on which a shell has
// just started the program.
class TerminalConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe2(keyboard_, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(display_, O_CLOEXEC | O_NONBLOCK), 0);
    view_.Feed("$ korval\r\n");
    console_ = std::make_unique<TerminalConsole>(keyboard_[0], display_[1]);
  }
  void TearDown() override {
    console_.reset();
    for (int fd : {keyboard_[0], keyboard_[1], display_[0], display_[1]}) ::close(fd);
  }
  void Type(std::string_view bytes) {
    ASSERT_EQ(::write(keyboard_[1], bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  // Shows what the console has written so far.
  void Show() {
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(display_[0], buffer, sizeof buffer)) > 0) {
      view_.Feed(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
  }
  void WriteFinalScreen() {
    console_->SetColors(14, 1);
    console_->ClearScreen();
    console_->WriteLine("          6. QUIT THE PROGRAM");
    console_->WriteLine();
    console_->Write(kLineEnd);
    console_->WriteLine("Program terminated because of Write Device Error, probably printer not");
    console_->WriteLine("turned on.");
  }

  int keyboard_[2] = {-1, -1};
  int display_[2] = {-1, -1};
  VirtualTerminal view_;
  std::unique_ptr<TerminalConsole> console_;
};

TEST_F(TerminalConsoleTest, FinalScreenKeptOnTheUsersScreen) {
  WriteFinalScreen();
  console_->terminal().Flush();
  Show();
  EXPECT_TRUE(view_.alternateScreen());
  EXPECT_EQ(view_.TrimmedRow(4),
            "Program terminated because of Write Device Error, probably printer not");

  console_->EndSession(true);
  Show();
  EXPECT_FALSE(view_.alternateScreen());
  EXPECT_EQ(view_.TrimmedRow(1), "$ korval");
  // The screen's rows up to its last text, in plain colours, after the command.
  EXPECT_EQ(view_.TrimmedRow(2), "          6. QUIT THE PROGRAM");
  EXPECT_EQ(view_.TrimmedRow(3), "");
  EXPECT_EQ(view_.TrimmedRow(4), "");
  EXPECT_EQ(view_.TrimmedRow(5),
            "Program terminated because of Write Device Error, probably printer not");
  EXPECT_EQ(view_.TrimmedRow(6), "turned on.");
  EXPECT_EQ(view_.Cursor(), (TerminalPosition{1, 7}));
  EXPECT_EQ(view_.Cell(1, 5).foreground, kDefaultColor);
  EXPECT_EQ(view_.Cell(1, 5).background, kDefaultColor);
}

TEST_F(TerminalConsoleTest, NormalEndLeavesNothingBehind) {
  WriteFinalScreen();
  console_->EndSession(false);
  console_->EndSession(true);  // a second end changes nothing
  Show();
  EXPECT_FALSE(view_.alternateScreen());
  EXPECT_EQ(view_.Text(), "$ korval\n" + std::string(kScreenRows - 1, '\n'));
  EXPECT_EQ(view_.Cursor(), (TerminalPosition{1, 2}));
}

TEST_F(TerminalConsoleTest, EndedByItsDestructorToo) {
  console_->Write("text");
  console_.reset();
  Show();
  EXPECT_FALSE(view_.alternateScreen());
  EXPECT_FALSE(view_.Find("text"));
}

TEST_F(TerminalConsoleTest, TypedLineEditedWithBackspaceAndDelete) {
  console_->Write("NAME? ");
  // DEL (what most terminals send for the Backspace key) and BS both erase; cursor keys are
  // ignored.
  Type(
      "ab\x7f"
      "c\x08"
      "\x1b[D"
      "d\r");
  EXPECT_EQ(console_->ReadLine(), "ad");
  console_->terminal().Flush();
  Show();
  EXPECT_EQ(view_.TrimmedRow(1), "NAME? ad");
  EXPECT_EQ(view_.Cursor(), (TerminalPosition{1, 2}));
  EXPECT_EQ(console_->screen().TrimmedRow(1), "NAME? ad");
}

}  // namespace
}  // namespace korval
