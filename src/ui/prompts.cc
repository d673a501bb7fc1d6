/*
 * Reads typed numbers and one-key answers on a Console, and explains entries that are refused.
 * ReadEntry takes the part of the typed line that a number prompt considers and hands it to
 * ParseReal or ParseWholeNumber. It stores the value in the target, 0 when refused, and on a
 * refusal RecoverFromInvalidEntry shows the refused character and asks for 1 or 2.
 * RepeatUntilAccepted repeats that read until it is accepted or the user picks 2, writing a set
 * number of line ends before each retry. ValidateChoice is the check that every key prompt here
 * shares; it capitalises the key in place, so callers return the capital form.
 */
#include "ui/prompts.h"

#include <string>

#include "ui/characters.h"
#include "ui/number_format.h"
#include "ui/number_parse.h"

namespace korval {
namespace {

constexpr std::size_t kConsideredLineLength = 80;

// The text from the start of a typed line that a number prompt considers.
std::string ConsideredPart(const std::string& line) {
  // Only this part is parsed, so text beyond it is neither refused nor reported.
  return FirstCharacters(line, kConsideredLineLength);
}

// The whole character (all its UTF-8 bytes) at a 1-based byte position, a blank past the end
// of the text.
std::string CharacterAt(const std::string& text, int position) {
  // position is 1-based as ParseResult reports it; one past the end (text ended too early or value
  // out of range) fails the next check and shows a blank.
  const auto start = static_cast<std::size_t>(position - 1);
  if (start >= text.size()) return " ";
  std::size_t end = start + 1;
  while (end < text.size() && !StartsCharacter(text[end])) ++end;
  return text.substr(start, end - start);
}

// Steps 3 to 7 after a text that is not a number: the explanation and the 1/2 choice.
EntryOutcome RecoverFromInvalidEntry(Console& console, const std::string& text, int position,
                                     bool wholeNumber) {
  console.Write(kLineEnd);
  // An empty line, or one that starts with a blank, counts as ENTER alone, even " x", although
  // both parsers skip leading blanks.
  if (text.empty() || text.front() == ' ') {
    console.WriteLine("You pressed ENTER without entering a number.  Do you want to");
  } else {
    // Every character before the one refused is ASCII, so the position is also the user's count.
    const std::string found = "\"" + CharacterAt(text, position) + "\" was detected at position " +
                              FormatInteger(position);
    // Only the wording differs between the integer and the real message; the 1/2 choice below is
    // the same.
    if (wholeNumber) {
      console.WriteLine("The character " + found + " in the entered value.");
      console.WriteLine("This character is not part of a valid integer.  Do you want to");
    } else {
      console.WriteLine("A " + found + " in the entered value.  This character is not");
      console.WriteLine("valid in a decimal number, at least in this position.  Do you want to");
    }
  }
  console.WriteLine("    1: Try entering the number again or");
  console.WriteLine("    2: Exit the current module and return to the main menu?");
  int key = 0;
  // Repeats until ValidateChoice accepts 1 or 2; unlike AskOneOrTwo, Escape is not treated
  // specially here.
  do {
    console.Write(kLineEnd);
    console.Write("Enter your choice (1 or 2 ): ");
    key = console.ReadKey();
    EchoKey(console, key);
  } while (!ValidateChoice(console, key, '1', '2'));
  return key == '1' ? EntryOutcome::kRetry : EntryOutcome::kExitToMenu;
}

// Parse is ParseReal or ParseWholeNumber; target is written even on a refusal, so a refused entry
// leaves 0 in it.
template <class Number, class Parse>
EntryOutcome ReadEntry(Console& console, Number& target, Parse parse, bool wholeNumber) {
  const std::string text = ConsideredPart(console.ReadLine());
  const auto result = parse(text);
  target = result.value;
  if (result.valid()) return EntryOutcome::kAccepted;
  return RecoverFromInvalidEntry(console, text, result.errorPosition, wholeNumber);
}

// read performs one attempt, prompt included; on kRetry the line ends are written and read is
// called again.
template <class Read>
bool RepeatUntilAccepted(Console& console, int lineEndsOnRetry, Read read) {
  for (;;) {
    switch (read()) {
      case EntryOutcome::kAccepted:
        return true;
      case EntryOutcome::kExitToMenu:
        return false;
      case EntryOutcome::kRetry:
        for (int i = 0; i < lineEndsOnRetry; ++i) console.Write(kLineEnd);
        // break leaves only the switch; the for loop then calls read again.
        break;
    }
  }
}

}  // namespace

void PressAnyKey(Console& console, char showPrompt) {
  // Any other showPrompt value still waits for the key, silently.
  if (showPrompt == 'Y' || showPrompt == 'y') console.Write("Press any key to continue...");
  console.ReadKey();
}

bool ValidateChoice(Console& console, int& answer, char first, char second) {
  answer = Capital(answer);
  if (answer == first || answer == second) return true;
  console.Write(kLineEnd);
  // first and second are appended as characters: with '1' and '2' this gives "YOU DID NOT ENTER
  // EITHER 1 or 2.".
  console.WriteLine(std::string("YOU DID NOT ENTER EITHER ") + first + " or " + second +
                    ".  These are the only two valid");
  console.WriteLine("responses.  PLEASE TRY AGAIN.");
  console.WriteLine();
  return false;
}

EntryOutcome ReadRealEntry(Console& console, double& target) {
  return ReadEntry(console, target, ParseReal, false);
}

EntryOutcome ReadIntegerEntry(Console& console, std::int16_t& target) {
  return ReadEntry(console, target, ParseWholeNumber, true);
}

void GotoTextPosition(Console& console, int column, int row) {
  // Out-of-range positions are dropped before MoveCursor: AskRealBeside on row 1 asks for row 0,
  // so the prompt is written where the cursor already is.
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  console.MoveCursor(column, row);
}

void EchoKey(Console& console, int key) {
  // Keys below 32, the delete key and keys above kLastCharacterKey write only the line end.
  if (key >= 32 && key != kDeleteKey && key <= kLastCharacterKey) {
    console.Write(EncodeUtf8(static_cast<char32_t>(key)));
  }
  console.Write(kLineEnd);
}

std::optional<char> AskTwoWay(Console& console, std::string_view prompt, char first, char second,
                              std::string_view afterEcho) {
  for (;;) {
    console.Write(prompt);
    int key = console.ReadKey();
    // Escape is checked before the echo, so it writes nothing.
    if (key == kEscapeKey) return std::nullopt;
    EchoKey(console, key);
    console.Write(afterEcho);
    // ValidateChoice has capitalised key, so a typed 'y' is returned as 'Y'.
    if (ValidateChoice(console, key, first, second)) return static_cast<char>(key);
  }
}

std::optional<char> AskOneOrTwo(Console& console) {
  for (;;) {
    console.Write(kLineEnd);
    console.Write("Enter your choice (1 or 2): ");
    int key = console.ReadKey();
    if (key == kEscapeKey) return std::nullopt;
    EchoKey(console, key);
    if (ValidateChoice(console, key, '1', '2')) return static_cast<char>(key);
  }
}

bool AskReal(Console& console, std::string_view prompt, double& target, int lineEndsOnRetry) {
  // The lambda captures by reference, so each retry writes the same prompt and reads into the same
  // target.
  return RepeatUntilAccepted(console, lineEndsOnRetry, [&] {
    console.Write(prompt);
    return ReadRealEntry(console, target);
  });
}

bool AskInteger(Console& console, std::string_view prompt, std::int16_t& target,
                int lineEndsOnRetry) {
  return RepeatUntilAccepted(console, lineEndsOnRetry, [&] {
    console.Write(prompt);
    return ReadIntegerEntry(console, target);
  });
}

bool AskRealBeside(Console& console, int column, std::string_view prompt, double& target) {
  return RepeatUntilAccepted(console, 2, [&] {
    // Reading the line moved the cursor below the row the previous value was typed on, hence row
    // minus 1; after a retry's two line ends that row is empty.
    GotoTextPosition(console, column, console.CursorRow() - 1);
    console.Write(prompt);
    return ReadRealEntry(console, target);
  });
}

}  // namespace korval
