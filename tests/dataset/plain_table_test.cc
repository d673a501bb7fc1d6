// Plain tables: fields, comments, headers and chosen columns; and which reader a text gets.
#include "dataset/plain_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/data_reader.h"
#include "support/piece_source.h"

namespace korval {
namespace {

// The values expected for one point; when no weight column is chosen the expected weight is 1.
struct Point {
  double x;
  double y;
  double weight;
};

// A column chosen by position, counted from 1; a name given by Named instead is looked up in the
// header line.
TableColumn Number(int number) {
  return {number, {}};
}
TableColumn Named(std::string name) {
  return {0, std::move(name)};
}

struct TableCase {
  const char* name;
  std::string bytes;
  TableColumns columns;
  DataFileOutcome outcome;
  std::vector<Point> points;  // for kComplete
  int line = 0;               // for a refusal
  std::string text = {};      // the number's text, or the line's problem
};

// The default columns; the cases show they take columns 1 and 2 with no weight, so
// reading.data.weighted is false.
const TableColumns kFirstTwo;

// Blanks, tabs, commas and semicolons all separate fields, even a comma inside a number. In
// CommaInANumberSeparates, "1,5;2,5" holds the fields 1, 5, 2 and 5, so column 2 gives x = 5 and
// column 3 gives y = 2. A first row without a number becomes the header, but a row holding any
// number is data, which is why "x 1" is refused at "x".
std::vector<TableCase> TableCases() {
  const auto reads = [](const char* name, std::string bytes, TableColumns columns,
                        std::vector<Point> points) {
    return TableCase{name, std::move(bytes), std::move(columns), DataFileOutcome::kComplete,
                     std::move(points)};
  };
  const auto refuses = [](const char* name, std::string bytes, TableColumns columns, int line,
                          std::string problem) {
    return TableCase{
        name, std::move(bytes),  std::move(columns), DataFileOutcome::kMalformedLine, {},
        line, std::move(problem)};
  };
  const auto refusesNumber = [](const char* name, std::string bytes, TableColumns columns, int line,
                                std::string text) {
    return TableCase{
        name, std::move(bytes), std::move(columns), DataFileOutcome::kMalformedNumber, {},
        line, std::move(text)};
  };
  return {
      reads("EverySeparator", "1 2\n3\t 4\n5,6\n7;8\n9 , 10\n", kFirstTwo,
            {{1, 2, 1}, {3, 4, 1}, {5, 6, 1}, {7, 8, 1}, {9, 10, 1}}),
      reads("CommentsAndBlankLines", "# measured today\n\n1 2 # first\n  \t\n3 4#\n#5 6\n",
            kFirstTwo, {{1, 2, 1}, {3, 4, 1}}),
      reads("EveryLineEnd", "1 2\r\n3 4\r5 6\n7 8", kFirstTwo,
            {{1, 2, 1}, {3, 4, 1}, {5, 6, 1}, {7, 8, 1}}),
      reads("HeaderAndColumnsByName", "time,value,error\n1,2,0.5\n2,4,0.25\n",
            {Named("time"), Named("value"), Named("error")}, {{1, 2, 0.5}, {2, 4, 0.25}}),
      reads("ByteOrderMarkSkipped", "\xEF\xBB\xBFtime;value\n1;2\n",
            {Named("time"), Named("value"), std::nullopt}, {{1, 2, 1}}),
      reads("QuotedNamesAndNumbers", "\"t (s)\";\"a \"\"b\"\"\"\n\"1\";2\n",
            {Named("t (s)"), Named("a \"b\""), std::nullopt}, {{1, 2, 1}}),
      reads("HeaderSkippedWhenColumnsAreNumbered", "a b c\n1 2 3\n", {Number(3), Number(1), {}},
            {{3, 1, 1}}),
      reads("OtherColumnsMayHoldAnything", "1 2 first\n3 4 second,5\n", kFirstTwo,
            {{1, 2, 1}, {3, 4, 1}}),
      reads("EmptyFieldBetweenCommasIsAColumn", "1,,3\n", {Number(1), Number(3), {}}, {{1, 3, 1}}),
      reads("LinesOfSeparatorsOnlySkipped", ",,,\n1,2\n ; \n", kFirstTwo, {{1, 2, 1}}),
      reads("CommaInANumberSeparates", "1,5;2,5\n", {Number(2), Number(3), {}}, {{5, 2, 1}}),
      reads("NumberForms", "-.5 +4E2\n1e-3 7.\n", kFirstTwo, {{-0.5, 400, 1}, {1e-3, 7, 1}}),
      reads("NoRowsNoPoints", "# nothing yet\n\nx y\n", kFirstTwo, {}),
      refuses("EmptyFieldInAChosenColumn", "1,,3\n", kFirstTwo, 1, "no number in column 2"),
      refuses("EmptyLastFieldAfterAComma", "h,i,j\n1,2,\n", {Number(1), Number(3), {}}, 2,
              "no number in column 3"),
      refuses("RowWithoutTheColumn", "1 2\n\n3\n", kFirstTwo, 3, "no number in column 2"),
      refuses("RowWithoutTheNamedColumn", "x y w\n1 2 3\n4 5\n",
              {Named("x"), Named("y"), Named("w")}, 3, "no number in column 3 (\"w\")"),
      refuses("NameNotInTheHeader", "\n# comment\na b\n1 2\n", {Named("c"), Number(2), {}}, 3,
              "the header line names no column \"c\""),
      refuses("NameWithoutAHeader", "1 2\n", {Number(1), Named("t"), {}}, 1,
              "the table has no header line of names, so no column is named \"t\""),
      refusesNumber("MalformedNumber", "1 2\n3 4x\n", kFirstTwo, 2, "4x"),
      refusesNumber("FirstRowWithANumberIsData", "x 1\n", kFirstTwo, 1, "x"),
      refusesNumber("LongNumber", "1 " + std::string(70, '9') + "\n", kFirstTwo, 1,
                    std::string(64, '9') + "..."),
  };
}

class TableReading : public testing::TestWithParam<TableCase> {};

TEST_P(TableReading, ReadsTheChosenColumnsWhicheverPiecesTheBytesComeIn) {
  const TableCase& c = GetParam();
  const DataFileReading reading = ReadPlainTable(c.bytes, c.columns);
  // Pieces of one and two bytes split "\r\n", quotes and the byte order mark across reads.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}}) {
    PieceSource source(c.bytes, piece);
    ByteCursor cursor(source);
    const DataFileReading again = ReadPlainTable(cursor, c.columns);
    EXPECT_EQ(again.outcome, reading.outcome);
    EXPECT_TRUE(again.data == reading.data);
    EXPECT_EQ(again.line, reading.line);
    EXPECT_EQ(DataProblemText(again), DataProblemText(reading));
  }
  // On a failure the message shows the problem text of the reading.
  ASSERT_EQ(reading.outcome, c.outcome) << DataProblemText(reading);
  if (c.outcome != DataFileOutcome::kComplete) {
    EXPECT_EQ(reading.line, c.line);
    EXPECT_EQ(c.outcome == DataFileOutcome::kMalformedNumber ? reading.text : reading.problem,
              c.text);
    return;
  }
  // Data counts as weighted only when a weight column is chosen.
  EXPECT_EQ(reading.data.weighted, c.columns.weight.has_value());
  ASSERT_EQ(reading.data.count, static_cast<int>(c.points.size()));
  for (std::size_t i = 0; i < c.points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reading.data.x[i], c.points[i].x);
    EXPECT_EQ(reading.data.y[i], c.points[i].y);
    EXPECT_EQ(reading.data.weight[i], c.points[i].weight);
  }
}

INSTANTIATE_TEST_SUITE_P(PlainTable, TableReading, testing::ValuesIn(TableCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PlainTable, HoldsAtMostMaxPointsAndStopsThere) {
  std::string rows = "x,y\n";
  for (int i = 1; i <= kMaxPoints; ++i) rows += std::to_string(i) + "," + std::to_string(i) + "\n";
  // The header line does not count, so kMaxPoints rows after it fit and one more row exceeds the
  // limit.
  EXPECT_EQ(ReadPlainTable(rows, kFirstTwo).data.count, kMaxPoints);
  EXPECT_EQ(ReadPlainTable(rows + "1,1\n", kFirstTwo).outcome, DataFileOutcome::kMoreThanMaxPoints);

  EndlessSource endless("x y\n", "1 2\n");
  ByteCursor cursor(endless);
  EXPECT_EQ(ReadPlainTable(cursor, kFirstTwo).outcome, DataFileOutcome::kMoreThanMaxPoints);
  // An endless table must also be given up after at most 131072 bytes.
  EXPECT_LE(endless.given(), 1u << 17);
}

// Line 1 alone decides: the letter W or N by itself (or before a blank and a description)
// makes a data file; anything else a table.
TEST(DataReader, DetectsADataFileByItsFirstLine) {
  struct Case {
    std::string bytes;
    int count;  // the points read: a data file reads its third number as the weight
    double weight;
  };
  const Case cases[] = {
      {"N\r\n1 2 1\r\n", 1, 1}, {"w  weighted, per point\r\n1 2 3\r\n", 1, 3},
      {"W\t\n1 2 3\n", 1, 3},   {"Weight volts\n1 2 3\n", 1, 1},
      {"N,x\n1,2,3\n", 1, 1},   {"x y w\n1 2 3\n4 5 6\n", 2, 1},
      {"1 2 3\n", 1, 1},
  };
  for (const Case& c : cases) {
    TextSource source(c.bytes);
    // The empty columns apply only when the text turns out to be a table; in that case columns 1
    // and 2 are read without weights, hence weight 1. "Weight volts" and "N,x" have no blank after
    // the letter, so they are read as tables, while "W\t" counts as a data file.
    const DataFileReading reading = ReadData(source, {});
    ASSERT_EQ(reading.outcome, DataFileOutcome::kComplete) << c.bytes;
    EXPECT_EQ(reading.data.count, c.count) << c.bytes;
    EXPECT_EQ(reading.data.weight[0], c.weight) << c.bytes;
  }
}

}  // namespace
}  // namespace korval
