#pragma once

#include "shell/session.h"

namespace korval {

// Main menu choices 1, 2, 3 and 5: get a new data set, list it, edit it, save it.
void EnterDataSet(Session& session);
void ListDataSet(Session& session);
void EditDataSet(Session& session);
void SaveDataSet(Session& session);

}  // namespace korval
