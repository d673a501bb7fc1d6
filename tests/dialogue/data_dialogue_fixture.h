#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dataset/data_set.h"
#include "dialogue/session.h"
#include "platform/printer.h"
#include "support/screen_console.h"
#include "support/temp_folder.h"

namespace korval {

// A screen row made of texts placed at the given columns, trimmed as TrimmedRow gives it.
inline std::string Placed(const std::vector<std::pair<int, std::string>>& parts) {
  std::string row;
  for (const auto& [column, text] : parts) {
    row.resize(static_cast<std::size_t>(column - 1), ' ');
    row += text;
  }
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// A session on the in-memory console, with the printer writing to a file in a fresh folder.
class DataDialogueTest : public testing::Test {
 protected:
  // Points number i = 1..count with x = i, y = 10 i and, when weighted, weight i / 4 (else 1).
  static DataSet MakeSet(bool weighted, int count) {
    DataSet set;
    set.weighted = weighted;
    set.count = count;
    for (int number = 1; number <= count; ++number) {
      const auto i = static_cast<std::size_t>(number - 1);
      set.x[i] = number;
      set.y[i] = 10.0 * number;
      set.weight[i] = weighted ? number / 4.0 : 1;
    }
    return set;
  }

  std::string Row(int row) const { return console_.screen().TrimmedRow(row); }

  // The screen rows from `first` on are the given texts (trailing blanks do not count).
  void ExpectRows(int first, const std::vector<std::string>& rows) const {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int row = first + static_cast<int>(i);
      EXPECT_EQ(Row(row), Placed({{1, rows[i]}})) << "row " << row;
    }
  }

  // Runs an action until the scripted keys run out, to look at the screen while it waits.
  template <class Action>
  void RunUntilKeysRunOut(Action action) {
    EXPECT_THROW(action(session_), ScriptExhausted);
  }

  TempFolder folder_;
  ScreenConsole console_;
  std::string printerPath_ = folder_.Path("prn");
  Printer printer_{printerPath_};
  Session session_{console_, printer_};
};

}  // namespace korval
