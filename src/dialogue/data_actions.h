#pragma once

#include "dialogue/session.h"

namespace korval {

// Main menu choices 1, 2, 3 and 5: get a new data set, list it, edit it, save it. Each works
// on session.data and returns to the main menu; bad input is reported and nothing is lost.
void EnterDataSet(Session& session);  // data_entry.cc
void ListDataSet(Session& session);   // data_listing.cc
void EditDataSet(Session& session);   // data_editing.cc
void SaveDataSet(Session& session);   // data_saving.cc

}  // namespace korval
