/*
 * Shows the six-option main menu and hands one keypress per round to the data, fit and save
 * actions. All of them get the same Session, so the data set and graph settings persist between
 * choices. After each action returns, the menu is redrawn from a cleared screen. Only 6 or Escape
 * return to the caller.
 */
#include "dialogue/main_menu.h"

#include "dialogue/data_actions.h"
#include "dialogue/fit_dialogue.h"
#include "ui/prompts.h"

namespace korval {
namespace {

void WriteMenu(Console& console) {
  console.ClearScreen();
  console.WriteLine("                       HERE ARE YOUR OPTIONS AT THIS POINT");
  console.WriteLine();
  console.WriteLine();
  console.WriteLine("          1. GET A NEW SET OF DATA");
  console.WriteLine();
  console.WriteLine("          2. DISPLAY THE CURRENT SET OF DATA");
  console.WriteLine();
  console.WriteLine("          3. ADD, CHANGE, OR REMOVE POINTS FROM THE CURRENT SET OF DATA");
  console.WriteLine("             (NOTE: In order to change or remove data points they must be");
  console.WriteLine("             referenced by point number.  Therefore, it may be wise to");
  console.WriteLine("             display the data set to get the point numbers before ");
  console.WriteLine("             trying to change or remove data points.)");
  console.WriteLine();
  console.WriteLine(
      "          4. FIT THE CURRENT SET OF DATA (OR REFIT IT TO A NEW FUNCTIONAL FORM)");
  console.WriteLine();
  console.WriteLine("          5. SAVE THE CURRENT SET OF DATA TO DISK");
  console.WriteLine();
  console.WriteLine("          6. QUIT THE PROGRAM");
  console.WriteLine();
  console.WriteLine();
  console.Write("               ENTER 1, 2, 3, 4, 5, OR 6 TO INDICATE YOUR CHOICE ");
}

}  // namespace

void RunMainMenu(Session& session) {
  Console& console = session.console;
  for (;;) {
    WriteMenu(console);
    // A single key, with no Enter needed.
    const int key = console.ReadKey();
    // Escape leaves without echoing the key, with the same effect as 6.
    if (key == kEscapeKey) return;
    // The key is echoed after the prompt before the chosen action clears or writes the screen.
    EchoKey(console, key);
    switch (key) {
      case '1':
        EnterDataSet(session);
        break;
      case '2':
        ListDataSet(session);
        break;
      case '3':
        EditDataSet(session);
        break;
      case '4':
        RunFitDialogue(session);
        break;
      case '5':
        SaveDataSet(session);
        break;
      case '6':
        return;
      // Any other key gets an explanation and a key wait, after which the loop redraws the menu.
      default:
        console.Write(kLineEnd);
        console.WriteLine(
            "YOU DID NOT ENTER 1, 2, 3, 4, 5, or 6.  These are the only valid responses.");
        console.Write("PLEASE TRY AGAIN.  ");
        PressAnyKey(console, 'Y');
        break;
    }
  }
}

}  // namespace korval
