/*
 * Drives the entry prompts through a scripted ScreenConsole: lines to type and keys to press are
 * queued first, then the prompt is called. Each test checks the returned outcome and the target
 * value, then the screen rows or the transcript written. The tests cover the message explaining a
 * refused real or integer and the 1-or-2 choice loop after it. They also cover whole numbers kept
 * to 16 bits, ValidateChoice, PressAnyKey and cursor placement, and a second prompt placed beside
 * the first. The console's own line editing with multi-byte characters is checked too.
 */
#include "ui/prompts.h"

#include <gtest/gtest.h>

#include "support/screen_console.h"

namespace korval {
namespace {

// Each typed text is refused, and the queued key 2 exits. Empty or blank input gets the ENTER
// message, while other input names the character and its 1-based position. "1E400" reports a blank
// at position 6, one past its last character.
TEST(Prompts, InvalidRealExplainsThePositionAndOffersTheChoice) {
  const struct {
    const char* typed;
    const char* firstLine;
    const char* secondLine;
  } cases[] = {
      {"", "You pressed ENTER without entering a number.  Do you want to",
       "    1: Try entering the number again or"},
      {" x", "You pressed ENTER without entering a number.  Do you want to",
       "    1: Try entering the number again or"},
      {"1,5", "A \",\" was detected at position 2 in the entered value.  This character is not",
       "valid in a decimal number, at least in this position.  Do you want to"},
      {"1E400", "A \" \" was detected at position 6 in the entered value.  This character is not",
       "valid in a decimal number, at least in this position.  Do you want to"},
  };
  for (const auto& c : cases) {
    ScreenConsole console;
    console.Type(c.typed);
    console.PressKeys("2");
    // Starting from 7 shows the target is set to 0 when the user exits.
    double target = 7;
    console.Write("X = ? ");
    EXPECT_EQ(ReadRealEntry(console, target), EntryOutcome::kExitToMenu) << c.typed;
    EXPECT_EQ(target, 0) << c.typed;
    const TextScreen& s = console.screen();
    std::string typedRow = std::string("X = ? ") + c.typed;
    // Screen rows are compared without trailing spaces, so the expected row is trimmed the same
    // way.
    typedRow.erase(typedRow.find_last_not_of(' ') + 1);
    EXPECT_EQ(s.TrimmedRow(1), typedRow) << c.typed;
    EXPECT_EQ(s.TrimmedRow(2), "");
    EXPECT_EQ(s.TrimmedRow(3), c.firstLine);
    EXPECT_EQ(s.TrimmedRow(4), c.secondLine);
  }
}

// The character refused is shown whole, whatever its length in UTF-8, at its place in the
// text as the user counts; a line cut to the 80 characters a prompt considers cuts none.
TEST(Prompts, RefusedCharacterIsShownWhole) {
  const struct {
    std::string typed;
    std::string found;
  } cases[] = {
      {"1\u00e9", "A \"\u00e9\" was detected at position 2 in the entered value."},
      {"\u20ac5", "A \"\u20ac\" was detected at position 1 in the entered value."},
      {"2.5\u6570", "A \"\u6570\" was detected at position 4 in the entered value."},
      {std::string(79, '1') + "\u00e9\u00e9",
       "A \"\u00e9\" was detected at position 80 in the entered value."},
  };
  for (const auto& c : cases) {
    ScreenConsole console;
    console.TypeCharacters(c.typed);
    console.PressKeys("2");
    double target = 7;
    EXPECT_EQ(ReadRealEntry(console, target), EntryOutcome::kExitToMenu);
    EXPECT_NE(console.TakeTranscript().find(c.found), std::string::npos) << c.found;
  }
}

// "3.0" is refused at the "." in position 2. The keys 3, Escape and a each bring back the
// complaint and the choice prompt, and only 1 ends the loop with kRetry.
TEST(Prompts, ChoiceAfterInvalidNumberRepeatsUntilOneOrTwo) {
  ScreenConsole console;
  console.Type("3.0");
  console.PressKeys(
      "3\x1b"
      "a1");
  std::int16_t target = 5;
  EXPECT_EQ(ReadIntegerEntry(console, target), EntryOutcome::kRetry);
  EXPECT_EQ(target, 0);
  const std::string expected =
      "3.0\n"
      "\n"
      "The character \".\" was detected at position 2 in the entered value.\n"
      "This character is not part of a valid integer.  Do you want to\n"
      "    1: Try entering the number again or\n"
      "    2: Exit the current module and return to the main menu?\n"
      "\n"
      "Enter your choice (1 or 2 ): 3\n"
      "\n"
      "YOU DID NOT ENTER EITHER 1 or 2.  These are the only two valid\n"
      "responses.  PLEASE TRY AGAIN.\n"
      "\n"
      "\n"
      "Enter your choice (1 or 2 ): \n"  // Escape is no answer here; it echoes as nothing
      "\n"
      "YOU DID NOT ENTER EITHER 1 or 2.  These are the only two valid\n"
      "responses.  PLEASE TRY AGAIN.\n"
      "\n"
      "\n"
      "Enter your choice (1 or 2 ): a\n"
      "\n"
      "YOU DID NOT ENTER EITHER 1 or 2.  These are the only two valid\n"
      "responses.  PLEASE TRY AGAIN.\n"
      "\n"
      "\n"
      "Enter your choice (1 or 2 ): 1\n";
  std::string transcript = console.TakeTranscript();
  // The transcript ends lines with CR LF; dropping the CRs lets the expected text use plain line
  // feeds.
  std::erase(transcript, '\r');
  EXPECT_EQ(transcript, expected);
}

// 65736 is 65536 + 200, so keeping the low 16 bits gives 200.
TEST(Prompts, WholeNumbersKeepTheirLowSixteenBits) {
  ScreenConsole console;
  console.Type("65736");
  std::int16_t target = 0;
  EXPECT_EQ(ReadIntegerEntry(console, target), EntryOutcome::kAccepted);
  EXPECT_EQ(target, 200);
}

// A lowercase answer matching an uppercase option is accepted and rewritten to it with nothing
// written. A wrong answer prints the complaint naming both options and returns false.
TEST(Prompts, ValidateChoiceCapitalisesAndReportsWrongAnswers) {
  ScreenConsole console;
  int answer = 'k';
  EXPECT_TRUE(ValidateChoice(console, answer, 'K', 'F'));
  EXPECT_EQ(answer, 'K');
  EXPECT_EQ(console.TakeTranscript(), "");
  answer = 'x';
  EXPECT_FALSE(ValidateChoice(console, answer, 'Y', 'N'));
  EXPECT_EQ(console.TakeTranscript(),
            "\r\nYOU DID NOT ENTER EITHER Y or N.  These are the only two valid\r\n"
            "responses.  PLEASE TRY AGAIN.\r\n\r\n");
}

// With 'n' no prompt is written, with 'Y' it is, and each call still takes one key, so both queued
// keys are gone.
TEST(Prompts, PressAnyKeyWithoutPromptWritesNothing) {
  ScreenConsole console;
  console.PressKeys("xy");
  PressAnyKey(console, 'n');
  EXPECT_EQ(console.TakeTranscript(), "");
  PressAnyKey(console, 'Y');
  EXPECT_EQ(console.TakeTranscript(), "Press any key to continue...");
  EXPECT_EQ(console.PendingKeys(), 0u);
}

// Columns 1 to 80 and rows 1 to 25 are accepted. Every off-screen position leaves the cursor at
// 10,10.
TEST(Prompts, GotoTextPositionIgnoresPositionsOffTheScreen) {
  ScreenConsole console;
  GotoTextPosition(console, 10, 10);
  GotoTextPosition(console, 0, 5);
  GotoTextPosition(console, 81, 1);
  GotoTextPosition(console, 5, 26);
  EXPECT_EQ(console.CursorColumn(), 10);
  EXPECT_EQ(console.CursorRow(), 10);
  GotoTextPosition(console, 80, 25);
  EXPECT_EQ(console.CursorColumn(), 80);
  EXPECT_EQ(console.CursorRow(), 25);
}

// "Pt  1   X = ? 1.5" is 17 characters, so the 12 spaces after it bring the second prompt to
// column 30. There "oops" is refused, choice 1 retries, and "2" is read.
TEST(Prompts, RealBesideThePreviousValueGoesToTheRowAbove) {
  ScreenConsole console;
  console.Type("1.5");
  console.Type("oops");
  console.PressKeys("1");
  console.Type("2");
  double x = 0;
  double y = 0;
  ASSERT_TRUE(AskReal(console, "Pt  1   X = ? ", x, 1));
  ASSERT_TRUE(AskRealBeside(console, 30, "   Y = ? ", y));
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, 2);
  const TextScreen& s = console.screen();
  EXPECT_EQ(s.TrimmedRow(1), "Pt  1   X = ? 1.5" + std::string(12, ' ') + "   Y = ? oops");
  // The choice "1" stands on row 8; its line end and two more, and the prompt goes to column 30
  // of the row above the cursor, below an empty row.
  EXPECT_EQ(s.TrimmedRow(8), "Enter your choice (1 or 2 ): 1");
  EXPECT_EQ(s.TrimmedRow(9), "");
  // The repeated prompt starts at column 30 of row 10, so 29 spaces come before it.
  EXPECT_EQ(s.TrimmedRow(10), std::string(29, ' ') + "   Y = ? 2") << s.Text();
}

// Every character typed is kept, as UTF-8, Latin-1 or not; Backspace takes a whole one.
TEST(Prompts, TypedLineKeepsEveryCharacter) {
  ScreenConsole console;
  console.PressKey('a');
  // The keys include characters beyond Latin-1. The two Backspaces remove 0x41 and then 0x1F600 as
  // whole characters.
  for (const int key : {0xE9, 0x20AC, 0x6570, 0x1F600, 0x41}) console.PressKey(key);
  console.PressKeys("\b\b\r");
  EXPECT_EQ(console.ReadLine(), "a\u00e9\u20ac\u6570");
}

TEST(Prompts, TypedLineEditingAndWrapping) {
  ScreenConsole console;
  // The x is erased by Backspace. After Enter, the cursor sits at column 1 of the next row.
  console.PressKeys("12x\b3\r");
  EXPECT_EQ(console.ReadLine(), "123");
  EXPECT_EQ(console.screen().TrimmedRow(1), "123");
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_EQ(console.CursorColumn(), 1);
}

}  // namespace
}  // namespace korval
