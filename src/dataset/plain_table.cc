#include "dataset/plain_table.h"

#include <algorithm>
#include <array>

#include "dataset/number_token.h"
#include "ui/number_format.h"

namespace korval {
namespace {

bool IsBlank(int c) {
  return c >= 0 && c <= ' ' && c != '\r' && c != '\n';
}
bool IsDelimiter(int c) {
  return c == ',' || c == ';';
}
// The end of a line's fields: its line end, a comment, or the end of the bytes.
bool EndsFields(int c) {
  return c == ByteCursor::kEnd || c == '\r' || c == '\n' || c == '#';
}

// The fields of a table, line by line. A comma or semicolon ends a field, so that one with no
// text before it (or at the end of a line after it) is an empty field; blanks separate fields
// too, and are otherwise ignored.
class TableScanner {
 public:
  // `longestName`: the most characters of a field that names are compared by.
  TableScanner(ByteCursor& bytes, std::size_t longestName)
      : bytes_(bytes), longestName_(longestName) {}

  bool AtEnd() { return bytes_.Peek() == ByteCursor::kEnd; }
  std::int64_t line() const { return bytes_.line(); }

  // Moves to the next field of the current line; false at the end of its fields. With
  // `keepName` the field's text is also kept for name(), up to longestName + 1 characters.
  bool NextField(bool keepName) {
    for (;;) {
      const int c = bytes_.Peek();
      if (IsBlank(c)) {
        bytes_.Skip();
      } else if (IsDelimiter(c)) {
        bytes_.Skip();
        delimited_ = true;
        if (!pieceHasText_) return StartField();
        pieceHasText_ = false;
      } else if (EndsFields(c)) {
        if (!delimited_ || pieceHasText_ || lastEmptyGiven_) return false;
        lastEmptyGiven_ = true;  // the empty field after a line's last comma
        return StartField();
      } else {
        StartField();
        pieceHasText_ = true;
        ReadText(keepName);
        return true;
      }
    }
  }

  // The current field: its column (from 1), its text as a number, and as a name.
  std::int64_t column() const { return column_; }
  const NumberToken& token() const { return token_; }
  const std::string& name() const { return name_; }
  bool empty() const { return token_.empty(); }

  // Passes the rest of the line, its comment and its line end.
  void NextLine() {
    for (int c = bytes_.Peek(); c != ByteCursor::kEnd && c != '\r' && c != '\n';
         c = bytes_.Peek()) {
      bytes_.Skip();
    }
    if (bytes_.Peek() == '\r') bytes_.Skip();
    if (bytes_.Peek() == '\n') bytes_.Skip();
    column_ = 0;
    delimited_ = pieceHasText_ = lastEmptyGiven_ = false;
  }

 private:
  bool StartField() {
    ++column_;
    token_.Start(bytes_.line());
    name_.clear();
    return true;
  }

  void Add(char c, bool keepName) {
    token_.Add(c);
    if (keepName && name_.size() <= longestName_) name_ += c;
  }

  // The text of a field, from its first character to a blank, a delimiter or the end of its
  // fields; a double quote at its start encloses text up to the next single one.
  void ReadText(bool keepName) {
    if (bytes_.Peek() == '"') {
      bytes_.Skip();
      for (int c = bytes_.Peek(); c != ByteCursor::kEnd && c != '\r' && c != '\n';
           c = bytes_.Peek()) {
        bytes_.Skip();
        if (c == '"') {
          if (bytes_.Peek() != '"') break;
          bytes_.Skip();
        }
        Add(static_cast<char>(c), keepName);
      }
    }
    for (int c = bytes_.Peek(); !IsBlank(c) && !IsDelimiter(c) && !EndsFields(c);
         c = bytes_.Peek()) {
      Add(static_cast<char>(c), keepName);
      bytes_.Skip();
    }
  }

  ByteCursor& bytes_;
  std::size_t longestName_;
  NumberToken token_;
  std::string name_;
  std::int64_t column_ = 0;
  bool delimited_ = false;       // the line has had a comma or semicolon
  bool pieceHasText_ = false;    // a field with text since the last one
  bool lastEmptyGiven_ = false;  // the empty field after a final delimiter was given
};

constexpr std::size_t kChosen = 3;  // X, Y, weight

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

DataFileReading Refusal(std::int64_t line, std::string problem) {
  DataFileReading reading;
  reading.outcome = DataFileOutcome::kMalformedLine;
  reading.line = line;
  reading.problem = std::move(problem);
  return reading;
}

}  // namespace

DataFileReading ReadPlainTable(ByteCursor& cursor, const TableColumns& columns) {
  const std::array<const TableColumn*, kChosen> chosen = {
      &columns.x, &columns.y, columns.weight ? &*columns.weight : nullptr};
  // The column numbers, found in the header for columns chosen by name (0 until then).
  std::array<std::int64_t, kChosen> numbers{};
  std::size_t longestName = 0;
  for (std::size_t k = 0; k < kChosen; ++k) {
    if (chosen[k] == nullptr) continue;
    numbers[k] = chosen[k]->number;
    longestName = std::max(longestName, chosen[k]->name.size());
  }

  DataFileReading reading;
  DataSet& set = reading.data;
  set.weighted = columns.weight.has_value();
  // The byte order mark with which some programs begin UTF-8 text.
  if (cursor.Peek() == 0xEF && cursor.Peek(1) == 0xBB && cursor.Peek(2) == 0xBF) {
    for (int k = 0; k < 3; ++k) cursor.Skip();
  }
  TableScanner table(cursor, longestName);
  bool firstRow = true;
  for (; !table.AtEnd(); table.NextLine()) {
    const std::int64_t line = table.line();
    std::array<NumberToken, kChosen> found;
    std::array<std::int64_t, kChosen> named{};  // on the first row: the columns of the names
    bool hasText = false;
    bool hasNumber = false;
    while (table.NextField(firstRow)) {
      if (table.empty()) continue;
      hasText = true;
      for (std::size_t k = 0; k < kChosen; ++k) {
        if (numbers[k] == table.column()) found[k] = table.token();
        if (firstRow && chosen[k] != nullptr && chosen[k]->number == 0 && named[k] == 0 &&
            table.name() == chosen[k]->name) {
          named[k] = table.column();
        }
      }
      if (firstRow && !hasNumber) hasNumber = table.token().Value().has_value();
    }
    if (!hasText) continue;

    if (firstRow) {
      firstRow = false;
      const bool header = !hasNumber;
      for (std::size_t k = 0; k < kChosen; ++k) {
        if (chosen[k] == nullptr || chosen[k]->number != 0) continue;
        if (!header) {
          return Refusal(line, "the table has no header line of names, so no column is named " +
                                   Quoted(chosen[k]->name));
        }
        if (named[k] == 0) {
          return Refusal(line, "the header line names no column " + Quoted(chosen[k]->name));
        }
        numbers[k] = named[k];
      }
      if (header) continue;
    }

    if (set.count == kMaxPoints) {
      reading.outcome = DataFileOutcome::kMoreThanMaxPoints;
      return reading;
    }
    const auto p = static_cast<std::size_t>(set.count);
    std::array<double*, kChosen> targets = {&set.x[p], &set.y[p], &set.weight[p]};
    set.weight[p] = 1;
    for (std::size_t k = 0; k < kChosen; ++k) {
      if (chosen[k] == nullptr) continue;
      if (found[k].empty()) {
        std::string problem = "no number in column " + FormatInteger(numbers[k]);
        if (chosen[k]->number == 0) problem += " (" + Quoted(chosen[k]->name) + ")";
        return Refusal(line, problem);
      }
      const std::optional<double> value = found[k].Value();
      if (!value) {
        DataFileReading refusal;
        refusal.outcome = DataFileOutcome::kMalformedNumber;
        refusal.line = found[k].line();
        refusal.text = found[k].Shown();
        return refusal;
      }
      *targets[k] = *value;
    }
    ++set.count;
  }
  return reading;
}

DataFileReading ReadPlainTable(std::string_view bytes, const TableColumns& columns) {
  TextSource source(bytes);
  ByteCursor cursor(source);
  return ReadPlainTable(cursor, columns);
}

}  // namespace korval
