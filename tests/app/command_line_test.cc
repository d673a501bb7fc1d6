/*
 * Tests two parts of the command-line front end: which action an argument list selects, and the
 * layout of the usage text. The first test runs a table of argument lists through KorvalActionFor.
 * The second walks the usage text line by line, bounds each line's width, and requires the text to
 * end with a line feed.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korval {
namespace {

// Only the exact words --help and --version pick something other than running, wherever they
// stand. When both appear, --version wins even though --help comes second. The failure message
// names the last argument, so a failing case can be told apart.
TEST(KorvalArguments, HelpOrVersionAnywhereElseTheSession) {
  struct Case {
    std::vector<std::string_view> arguments;
    KorvalAction action;
  };
  const Case cases[] = {
      {{}, KorvalAction::kRun},
      {{"BW"}, KorvalAction::kRun},
      {{"-h"}, KorvalAction::kRun},  // ignored, as every argument but BW always was
      {{"--helpme"}, KorvalAction::kRun},
      {{"--help"}, KorvalAction::kHelp},
      {{"bw", "--help"}, KorvalAction::kHelp},
      {{"--version"}, KorvalAction::kVersion},
      {{"--version", "--help"}, KorvalAction::kVersion},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KorvalActionFor(c.arguments), c.action)
        << (c.arguments.empty() ? "" : c.arguments.back());
  }
}

TEST(KorvalArguments, UsageFitsAnEightyColumnTerminal) {
  const std::string usage = KorvalUsageText();
  std::size_t start = 0;
  for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LT(end - start, 80u) << usage.substr(start, end - start);
  }
  // After the loop, start sits just past the last line feed, so it equals the size only when the
  // text ends with one.
  EXPECT_EQ(start, usage.size()) << "the last line has no line end";
  EXPECT_NE(usage.find("cga, ega, vga, hercules, att, pc3270 or none"), std::string::npos);
}

}  // namespace
}  // namespace korval
