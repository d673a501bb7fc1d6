#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/console.h"

namespace korval {

// Outcome of a typed number.
enum class EntryOutcome { kAccepted = 0, kRetry = 1, kExitToMenu = 2 };

// "Press any key to continue..." when showPrompt is Y or y, then one key, discarded.
void PressAnyKey(Console& console, char showPrompt = 'Y');

// Capitalises `answer` (a-z only) and tells whether it is `first` or `second`; otherwise writes
// the fixed "YOU DID NOT ENTER EITHER ..." message and returns false.
bool ValidateChoice(Console& console, int& answer, char first, char second);

// Reads one typed line and converts it (the prompt is already written). An invalid text stores
// 0, explains what was wrong and asks "1: Try entering the number again or 2: Exit ...".
EntryOutcome ReadRealEntry(Console& console, double& target);
EntryOutcome ReadIntegerEntry(Console& console, std::int16_t& target);

// Moves the cursor (of the graphics console while a graph is shown); positions outside 80 x 25
// are ignored.
void GotoTextPosition(Console& console, int column, int row);

// Writes a key as the dialogues echo it, then a line end. Control keys (Enter, Escape, ...) and
// keys without a character echo as nothing.
void EchoKey(Console& console, int key);

// The two-way question: writes `prompt` (its last line without line end), reads a key; Escape
// gives nullopt; otherwise echoes the key, a line end and `afterEcho`, and validates against
// the pair, writing `prompt` again after a wrong answer. Returns the capital answer.
std::optional<char> AskTwoWay(Console& console, std::string_view prompt, char first, char second,
                              std::string_view afterEcho = {});

// The 1/2 choice after a refused file name or count: a line end and "Enter your choice (1 or
// 2): ", repeated until 1 or 2; Escape gives nullopt.
std::optional<char> AskOneOrTwo(Console& console);

// The typed-number pattern: writes `prompt` and reads a number into `target` until it is
// accepted (true) or the user chooses to leave (false). A retry writes `lineEndsOnRetry`
// line ends before the prompt is written again.
bool AskReal(Console& console, std::string_view prompt, double& target, int lineEndsOnRetry);
bool AskInteger(Console& console, std::string_view prompt, std::int16_t& target,
                int lineEndsOnRetry);

// The typed-number pattern for a value typed beside the previous one: the prompt goes at
// `column` of the row above the cursor (the row on which the previous value was typed); a
// retry writes two line ends, so the prompt then stands at `column` of an empty row.
bool AskRealBeside(Console& console, int column, std::string_view prompt, double& target);

}  // namespace korval
