#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dataset/byte_cursor.h"
#include "dataset/data_file.h"

namespace korval {

// A plain table of numbers, as spreadsheets, other programs and people write them: one row per
// line; fields separated by blanks or tabs, or by commas or semicolons (each of which ends one
// field, so that ",," leaves an empty field between); a field may be enclosed in double quotes
// (a doubled quote inside stands for one; the field ends with its line); "#" begins a comment
// that runs to the end of its line; blank lines and lines of nothing but separators are
// skipped. The first line that holds a field may be a header of names: it is one when none of
// its fields is a number. Numbers follow the real grammar (a decimal point only, so that a comma
// is always a separator) and have at most 64 characters. Lines end in CR LF, CR or LF; a UTF-8
// byte order mark before the first line is skipped.

// A column of a table: its number from 1, or the name its header gives it.
struct TableColumn {
  int number = 0;    // from 1; 0 when chosen by name
  std::string name;  // for a column chosen by name

  bool operator==(const TableColumn&) const = default;
};

// The columns that give the points' X, Y and weights.
struct TableColumns {
  TableColumn x{1, {}};
  TableColumn y{2, {}};
  std::optional<TableColumn> weight;  // none: the points have no weights (each weighs 1)

  bool operator==(const TableColumns&) const = default;
};

// Reads the rows of a table from `cursor` (at its first byte) into a new set: each row must hold
// a number in each of the chosen columns (the other columns may hold anything); a row beyond
// kMaxPoints gives kMoreThanMaxPoints. A refusal names the line: kMalformedNumber for a field
// that is no number, kMalformedLine for a row without a field in a chosen column or a name no
// header gives.
DataFileReading ReadPlainTable(ByteCursor& cursor, const TableColumns& columns);

// The same for bytes in memory.
DataFileReading ReadPlainTable(std::string_view bytes, const TableColumns& columns);

}  // namespace korval
