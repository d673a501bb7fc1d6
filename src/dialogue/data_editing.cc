// Main menu choice 3: change, remove or add points, one at a time, straight in the set.

#include <string>

#include "dialogue/data_actions.h"
#include "ui/number_format.h"
#include "ui/prompts.h"

namespace korval {
namespace {

// Width given to FormatScientific for each current value that ChangePoint shows before asking for
// the new ones.
constexpr int kValueWidth = 13;

// Where the editing menu goes after an action.
enum class Next { kEditingMenu, kMainMenu };

// Ends with Write rather than WriteLine, so the key that EditDataSet echoes appears right after
// the prompt on the same line.
void WriteEditingMenu(Console& console) {
  console.ClearScreen();
  console.WriteLine("                                 DO YOU WANT TO:");
  console.WriteLine();
  console.WriteLine();
  console.WriteLine();
  console.WriteLine("        1. CHANGE A DATA POINT?");
  console.WriteLine();
  console.WriteLine();
  console.WriteLine("        2. REMOVE A DATA POINT?");
  console.WriteLine(
      "           (Be aware of the fact that removing a data point will reduce by one");
  console.WriteLine("           the number of each point follwing the delted one.)");
  console.WriteLine();
  console.WriteLine();
  console.WriteLine("        3. ADD A DATA POINT?");
  console.WriteLine();
  console.WriteLine();
  console.WriteLine("        4. LEAVE THIS EDITING MODULE?");
  console.WriteLine();
  console.WriteLine();
  console.WriteLine();
  console.Write("                 ENTER 1, 2, 3, OR 4 TO INDICATE YOUR CHOICE: ");
}

// Asks for the number of a point to CHANGE or REMOVE until it lies in 1..count; nothing when
// the user leaves for the main menu.
std::optional<int> ChoosePoint(Console& console, const DataSet& set, std::string_view verb) {
  // The screen is cleared once, before the loop, so each refusal stays above the repeated
  // question. With count 4, typing 7 prints "(1 to 4)" and asks again. When the set is empty no
  // number lies in range, so the loop ends only when the user leaves.
  console.ClearScreen();
  const std::string prompt =
      "WHAT IS THE NUMBER OF THE DATA POINT YOU WANT TO " + std::string(verb) + "? ";
  for (;;) {
    std::int16_t number = 0;
    if (!AskInteger(console, prompt, number, 1)) return std::nullopt;
    if (number >= 1 && number <= set.count) return number;
    console.Write(kLineEnd);
    console.WriteLine("THE VALUE YOU GAVE FOR THE NUMBER OF THE DATA POINT YOU WANT TO " +
                      std::string(verb) + " IS");
    console.WriteLine("NOT IN THE RANGE (1 to " + FormatInteger(set.count) +
                      ") OF POINTS IN YOUR DATA SET.  PLEASE TRY AGAIN.");
    console.WriteLine();
  }
}

Next ChangePoint(Console& console, DataSet& set) {
  const auto chosen = ChoosePoint(console, set, "CHANGE");
  if (!chosen) return Next::kMainMenu;
  const int n = *chosen;
  // Points are numbered from 1 and stored from index 0, so point 1 is at index 0.
  const auto p = static_cast<std::size_t>(n - 1);
  console.Write("\r\n\r\n");
  const std::string x = FormatScientific(set.x[p], kValueWidth);
  const std::string y = FormatScientific(set.y[p], kValueWidth);
  if (set.weighted) {
    console.WriteLine("THE CURRENT VALUES FOR POINT " + FormatInteger(n) + " ARE");
    console.WriteLine("X = " + x + "    Y = " + y +
                      "    W = " + FormatScientific(set.weight[p], kValueWidth));
  } else {
    console.WriteLine("THE CURRENT VALUES FOR POINT " + FormatInteger(n) + " ARE X = " + x +
                      "    Y = " + y);
  }
  console.WriteLine();
  // The answers are read into the set's own values. Leaving at X, Y or the weight goes to the main
  // menu rather than back to the editing menu, and the confirmation is skipped.
  if (!AskReal(console, "New X = ? ", set.x[p], 1)) return Next::kMainMenu;
  if (!AskRealBeside(console, 30, "New Y = ? ", set.y[p])) return Next::kMainMenu;
  if (set.weighted && !AskRealBeside(console, 55, "New Wt = ? ", set.weight[p]))
    return Next::kMainMenu;
  console.Write(kLineEnd);
  console.Write("Your changes to Point " + FormatInteger(n) + " have been made.  ");
  PressAnyKey(console, 'Y');
  return Next::kEditingMenu;
}

// The points after n move down one number with all their values.
Next RemovePoint(Console& console, DataSet& set) {
  const auto chosen = ChoosePoint(console, set, "REMOVE");
  if (!chosen) return Next::kMainMenu;
  const int n = *chosen;
  // Count drops first, so the loop bound is the new count and i + 1 reaches at most the old last
  // index. Example: count 5 and removing point 2 makes count 4; i runs 1 to 3, copying indexes 2
  // to 4 down one. Weights are moved even in an unweighted set, so each point keeps its weight of
  // 1.
  --set.count;
  for (auto i = static_cast<std::size_t>(n - 1); i < static_cast<std::size_t>(set.count); ++i) {
    set.x[i] = set.x[i + 1];
    set.y[i] = set.y[i + 1];
    set.weight[i] = set.weight[i + 1];
  }
  console.Write(kLineEnd);
  console.Write("Point " + FormatInteger(n) + " removed.  ");
  PressAnyKey(console, 'Y');
  return Next::kEditingMenu;
}

Next AddPoint(Console& console, DataSet& set) {
  console.ClearScreen();
  // A full set is reported and the user goes back to the main menu, not to the editing menu.
  if (set.count == kMaxPoints) {
    console.Write(kLineEnd);
    console.WriteLine("You already have the maximum number of data points, " +
                      FormatInteger(kMaxPoints) + ".");
    console.WriteLine("You cannot add any more.");
    console.WriteLine();
    PressAnyKey(console, 'Y');
    return Next::kMainMenu;
  }
  // The count grows before any question, so leaving during the questions still leaves the new
  // point counted in the set.
  const int n = ++set.count;
  const auto p = static_cast<std::size_t>(n - 1);
  // An unweighted set gives each point a weight of 1, the same as keyboard entry does, so every
  // counted point has a weight.
  if (!set.weighted) set.weight[p] = 1;
  if (!AskReal(console, "Pt # " + FormatInteger(n) + "    X = ? ", set.x[p], 1)) {
    return Next::kMainMenu;
  }
  if (!AskRealBeside(console, 33, "Y = ? ", set.y[p])) return Next::kMainMenu;
  if (set.weighted && !AskRealBeside(console, 55, "Wt = ? ", set.weight[p])) return Next::kMainMenu;
  console.Write(kLineEnd);
  console.Write("Point " + FormatInteger(n) + " has been entered.  ");
  PressAnyKey(console, 'Y');
  return Next::kEditingMenu;
}

}  // namespace

// The menu is redrawn after each action that returns kEditingMenu and after a wrong key. Escape
// leaves without an echo, and 4 leaves after its echo.
void EditDataSet(Session& session) {
  Console& console = session.console;
  DataSet& set = session.data;
  for (;;) {
    WriteEditingMenu(console);
    const int key = console.ReadKey();
    if (key == kEscapeKey) return;
    EchoKey(console, key);
    Next next = Next::kEditingMenu;
    switch (key) {
      case '1':
        next = ChangePoint(console, set);
        break;
      case '2':
        next = RemovePoint(console, set);
        break;
      case '3':
        next = AddPoint(console, set);
        break;
      case '4':
        return;
      default:
        console.Write("\r\n\r\n");
        console.WriteLine("YOU DID NOT ENTER 1, 2, 3, OR 4, WHICH ARE THE ONLY VALID RESPONSES.");
        console.Write("PLEASE TRY AGAIN.  ");
        PressAnyKey(console, 'Y');
        break;
    }
    // Actions return kMainMenu only when the user left during one of their questions or the set
    // was already full.
    if (next == Next::kMainMenu) return;
  }
}

}  // namespace korval
