#include "dataset/data_actions.h"

namespace korval {

// The data dialogues are being built; until then these choices return to the menu.
void EnterDataSet(Session&) {}
void ListDataSet(Session&) {}
void EditDataSet(Session&) {}
void SaveDataSet(Session&) {}

}  // namespace korval
