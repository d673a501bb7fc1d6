// docs/json.md describes what korval-fit writes: every field it lists under its condition is
// there, in its order and of its type, and no other.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "support/korval_fit_process.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

// One table row of docs/json.md: the field name without its backticks, and the type and presence
// cells exactly as written, which HasType and Holds then match word for word.
struct DocumentedField {
  std::string name;
  std::string type;
  std::string present;
};

// Strips spaces only, at both ends; a cell of nothing but spaces gives an empty string, because
// first is npos then.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The rows of the tables of docs/json.md whose first cell is a `name`, by the heading above.
std::map<std::string, std::vector<DocumentedField>> DocumentedFields() {
  std::istringstream doc(TempFolder::Read(std::string(KORVAL_SOURCE_DIR) + "/docs/json.md"));
  std::map<std::string, std::vector<DocumentedField>> tables;
  std::string heading;
  for (std::string line; std::getline(doc, line);) {
    // A heading only updates the key under which later rows are filed; rows before any ## heading
    // go under the empty key.
    if (line.starts_with("## ")) heading = line.substr(3);
    if (!line.starts_with("| `")) continue;
    std::vector<std::string> cells;
    // Dropping the leading bar makes the name the first cell. Splitting on bars then gives name,
    // type, present and description, and the closing bar adds no empty cell. A row without its
    // fourth cell is skipped.
    std::istringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trimmed(cell));
    if (cells.size() < 4) continue;
    // Keeps what lies between the backticks: for `count`, 7 characters, it keeps the 5 in between.
    tables[heading].push_back({cells[0].substr(1, cells[0].size() - 2), cells[1], cells[2]});
  }
  return tables;
}

// In arrays of numbers, a null element counts as a number; in an array of arrays, a whole row may
// also be null.
bool HasType(const JsonValue& value, const std::string& type) {
  using Kind = JsonValue::Kind;
  const auto numbers = [](const JsonValue& list) {
    if (list.kind != Kind::kArray) return false;
    for (const JsonValue& item : list.items) {
      if (item.kind != Kind::kNumber && item.kind != Kind::kNull) return false;
    }
    return true;
  };
  // An integer is a number without a fractional part, so 3.0 passes and 3.5 does not.
  if (type == "integer")
    return value.kind == Kind::kNumber && value.number == std::floor(value.number);
  if (type == "number") return value.kind == Kind::kNumber;
  if (type == "number or null") return value.kind == Kind::kNumber || value.kind == Kind::kNull;
  if (type == "string") return value.kind == Kind::kString;
  if (type == "boolean") return value.kind == Kind::kBool;
  if (type == "array of numbers") return numbers(value);
  if (type == "array of arrays of numbers") {
    if (value.kind != Kind::kArray) return false;
    for (const JsonValue& row : value.items) {
      if (row.kind != Kind::kNull && !numbers(row)) return false;
    }
    return true;
  }
  if (type == "array of objects") {
    if (value.kind != Kind::kArray) return false;
    for (const JsonValue& item : value.items) {
      if (item.kind != Kind::kObject) return false;
    }
    return true;
  }
  // An unknown type word fails the test instead of passing silently, so new wording in the
  // document needs a case here.
  ADD_FAILURE() << "docs/json.md names an unknown type: " << type;
  return false;
}

// What a run of korval-fit was, for the "Present" column.
struct Circumstances {
  // Each flag answers one condition of the Present column: form C for exponential, --eval for
  // evaluated, JSON Lines output for lines.
  bool exponential = false;
  bool evaluated = false;
  bool lines = false;
};

// "linear forms" and "form C" read the same flag, so in any run exactly one of the two holds.
bool Holds(const std::string& present, const Circumstances& run) {
  if (present == "always") return true;
  if (present == "linear forms") return !run.exponential;
  if (present == "form C") return run.exponential;
  if (present == "with --eval") return run.evaluated;
  if (present == "JSON Lines") return run.lines;
  ADD_FAILURE() << "docs/json.md names an unknown condition: " << present;
  return false;
}

// The object holds the documented fields that apply, each of its type, and no other.
void ExpectDocumented(const JsonValue& object, const std::vector<DocumentedField>& fields,
                      const Circumstances& run, const std::string& what) {
  // An empty list means the heading is missing or has no rows; every check below would then pass
  // without checking anything.
  ASSERT_FALSE(fields.empty()) << what;
  std::set<std::string> expected;
  for (const DocumentedField& field : fields) {
    if (!Holds(field.present, run)) continue;
    expected.insert(field.name);
    // ASSERT stops at the first missing field, so the type check below only runs on a member that
    // is there.
    ASSERT_TRUE(object.Has(field.name)) << what << ": no " << field.name;
    EXPECT_TRUE(HasType(object[field.name], field.type))
        << what << ": " << field.name << " is no " << field.type;
  }
  // This second pass catches members the table does not list, or lists only under a condition this
  // run does not meet.
  for (const auto& [name, value] : object.members) {
    EXPECT_TRUE(expected.count(name) != 0) << what << ": " << name << " is not documented";
  }
}

// The names of the outer object's fields in the order of an indented object's lines.
std::vector<std::string> FieldOrder(const std::string& indented) {
  std::vector<std::string> names;
  std::istringstream lines(indented);
  for (std::string line; std::getline(lines, line);) {
    // Only members of the outer object start with exactly two spaces and a quote; the name is what
    // lies between the quote at index 2 and the next quote.
    if (line.starts_with("  \"")) names.push_back(line.substr(3, line.find('"', 3) - 3));
  }
  return names;
}

TEST(JsonSchema, DocumentedFieldsAreWhatKorvalFitWrites) {
  const auto tables = DocumentedFields();
  // at throws if the document has no such heading, which ends the test.
  const std::vector<DocumentedField>& fit = tables.at("Fields of a fit");
  TempFolder folder;
  const std::string weighted =
      folder.Write("w.dat", "W\r\n1 2.2 4\r\n2 3.1 1\r\n3 5.3 0.5\r\n4 7.9 2\r\n5 13 1\r\n");
  const std::string refused = folder.Write("r.dat", "N\r\n1 2\r\n3\r\n");

  // An indented object: a linear form with predictions, its fields in the documented order.
  const ProgramRun linear =
      RunKorvalFitProcess(folder, {"-f", "D", "--json", "--eval", "0,2", weighted});
  ASSERT_EQ(linear.status, 0) << linear.err;
  // Form D is linear, --eval is given, and --json writes an indented object rather than JSON
  // Lines.
  const Circumstances withEval{false, true, false};
  const JsonValue json = JsonReader::Read(linear.out);
  ExpectDocumented(json, fit, withEval, "form D");
  for (const JsonValue& prediction : json["predictions"].items) {
    ExpectDocumented(prediction, tables.at("Fields of a prediction"), withEval, "prediction");
  }
  std::vector<std::string> documentedOrder;
  for (const DocumentedField& field : fit) {
    if (Holds(field.present, withEval)) documentedOrder.push_back(field.name);
  }
  // Order is checked on the raw text against the fields, in table order, that apply to this run.
  EXPECT_EQ(FieldOrder(linear.out), documentedOrder);

  // JSON Lines: an exponential fit, a linear one and a refused file.
  const ProgramRun lines = RunKorvalFitProcess(folder, {"-f", "C", "--jsonl", weighted});
  ASSERT_EQ(lines.status, 0) << lines.err;
  ExpectDocumented(JsonReader::Read(lines.out), fit, {true, false, true}, "form C");
  // Two files give one JSON line each even under --json. The refused second file sets the status
  // to 1, but the first file's fit is still written.
  const ProgramRun two = RunKorvalFitProcess(folder, {"-f", "A", "--json", weighted, refused});
  EXPECT_EQ(two.status, 1);
  const std::size_t end = two.out.find('\n');
  // The first line belongs to the fitted file; everything after the first line feed belongs to the
  // refused one.
  ExpectDocumented(JsonReader::Read(two.out.substr(0, end)), fit, {false, false, true}, "form A");
  ExpectDocumented(JsonReader::Read(two.out.substr(end + 1)), tables.at("Fields of a refused file"),
                   {false, false, true}, "refused file");
}

}  // namespace
}  // namespace korval
