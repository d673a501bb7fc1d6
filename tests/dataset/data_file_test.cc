#include "dataset/data_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/piece_source.h"

namespace korval {
namespace {

// The values expected for one point; cases for an N file expect weight 1.
struct Point {
  double x;
  double y;
  double weight;
};

// One row of the reader table; which fields are checked depends on the outcome, and layout stays
// lenient unless Strictly changes it.
struct ReaderCase {
  const char* name;
  std::string bytes;
  DataFileOutcome outcome;
  bool weighted;              // for a read that succeeded
  std::vector<Point> points;  // the same
  int line;                   // for a malformed number or line
  std::string text;           // the number's text, or the line's problem
  PointLayout layout = PointLayout::kLenient;
};

// Only 'W' marks a weighted file; any other letter expects unweighted data, and line and text stay
// empty because they are not checked for kComplete.
ReaderCase Reads(const char* name, std::string bytes, char letter, std::vector<Point> points) {
  const bool weighted = letter == 'W';
  return {name, std::move(bytes), DataFileOutcome::kComplete, weighted, std::move(points), 0, {}};
}

// For a refused first line only the outcome is checked, since the table test returns once the
// outcome is neither a malformed number, a malformed line nor kComplete.
ReaderCase RefusesFirstLine(const char* name, std::string bytes) {
  return {name, std::move(bytes), DataFileOutcome::kBadFirstLine, false, {}, 0, {}};
}

// The text is the number as reported, which is cut to 64 characters followed by "..." when it is
// longer.
ReaderCase RefusesNumber(const char* name, std::string bytes, int line, std::string text) {
  return {name, std::move(bytes), DataFileOutcome::kMalformedNumber, false, {},
          line, std::move(text)};
}

// Here the text is the sentence compared with the reading's problem, and line is where the refused
// point lies.
ReaderCase RefusesLine(const char* name, std::string bytes, int line, std::string problem) {
  return {name, std::move(bytes),  DataFileOutcome::kMalformedLine, false, {},
          line, std::move(problem)};
}

// The same case read with each point on a line of its own holding exactly its numbers.
ReaderCase Strictly(ReaderCase c) {
  c.layout = PointLayout::kStrict;
  return c;
}

// In the lenient layout a point's numbers may run over a line end, and the rest of the line after
// its last number is dropped. In WeightTakenFromNextLine, 1 and 2 take 3 from the next line, whose
// 4 and 5 are then dropped, so the points are (1,2,3) and (6,7,8). An empty lenient file still
// gives one point at zero, while the strict layout gives none.
std::vector<ReaderCase> ReaderCases() {
  return {
      Reads("LowerCaseLetterIsCapitalised", "w\r\n1 2 3\r\n", 'W', {{1, 2, 3}}),
      Reads("RestOfFirstLineIgnored", "Weighted values\r\n1 2 3\r\n", 'W', {{1, 2, 3}}),
      RefusesFirstLine("LeadingBlankOnFirstLineRefused", " W\r\n1 2 3\r\n"),
      RefusesFirstLine("OtherFirstLetterRefused", "X\r\n1 2\r\n"),
      RefusesFirstLine("EmptyFileRefused", ""),
      Reads("ThirdNumberOfUnweightedLineSkipped", "N\r\n1 2 3\r\n4 5\r\n", 'N',
            {{1, 2, 1}, {4, 5, 1}}),
      Reads("WeightTakenFromNextLine", "W\r\n1 2\r\n3 4 5\r\n6 7 8\r\n", 'W',
            {{1, 2, 3}, {6, 7, 8}}),
      Reads("TextAfterLastNumberIgnored", "N\r\n1 2 volts\r\n3 4\t; ok\r\n", 'N',
            {{1, 2, 1}, {3, 4, 1}}),
      Reads("BlankLinesBlanksAndTabsSkipped", "N\r\n\r\n 1\t2\r\n\r\n\t \r\n3 4\r\n \t\r\n\r\n",
            'N', {{1, 2, 1}, {3, 4, 1}}),
      Reads("MissingWeightAtEndReadsZero", "W\r\n1 2 3\r\n4 5", 'W', {{1, 2, 3}, {4, 5, 0}}),
      Reads("NothingAfterUnweightedFirstLine", "N\r\n", 'N', {{0, 0, 1}}),
      Reads("NothingAfterWeightedFirstLine", "W", 'W', {{0, 0, 0}}),
      Reads("CtrlZEndsTheData",
            "N\r\n1 2\r\n\x1a"
            "3 4\r\n",
            'N', {{1, 2, 1}}),
      Reads("CtrlZEndsANumber",
            "W\r\n1 2 3\x1a"
            "5\r\n",
            'W', {{1, 2, 3}}),
      Reads("LineFeedAloneEndsALine", "W\n1 2 3 x\n4 5 6\n", 'W', {{1, 2, 3}, {4, 5, 6}}),
      Reads("CarriageReturnAloneEndsALine", "N\r1 2 x\r3 4\r", 'N', {{1, 2, 1}, {3, 4, 1}}),
      Reads("NumberForms", "N\r\n760. .11019\r\n-2.5E-3 +4e2\r\n", 'N',
            {{760, 0.11019, 1}, {-2.5e-3, 400, 1}}),
      Reads("NegativeNumbersNeedNoExtraBlank",
            "W\r\n-1.00000000000000E+0000 -2.00000000000000E+0000  3.00000000000000E+0000\r\n", 'W',
            {{-1, -2, 3}}),
      Reads("SixtyFourCharactersAreANumber", "N\r\n1" + std::string(63, '0') + " 2\r\n", 'N',
            {{1e63, 2, 1}}),
      RefusesNumber("LongerNumberRefusedNotCut", "N\r\n1" + std::string(64, '0') + " 2\r\n", 2,
                    "1" + std::string(63, '0') + "..."),
      RefusesNumber("CommaRefusedWithItsLine", "N\r\n1 2\r\n1,5 3\r\n", 3, "1,5"),
      RefusesNumber("TrailingLetterRefused", "N\r\n1.5x 2\r\n", 2, "1.5x"),
      RefusesNumber("LineCountedInLineFeedFile", "N\n1 2\n\n3 y\n", 4, "y"),
      RefusesNumber("LineCountedWhereNumberBegins", "N\r\n1\r\n\r\n?\r\n", 4, "?"),
      RefusesNumber("OverflowRefused", "N\r\n1E400 2\r\n", 2, "1E400"),
      RefusesNumber("MalformedTextKeptTo64Characters", "N\r\n" + std::string(70, 'x') + "\r\n", 2,
                    std::string(64, 'x') + "..."),

      Strictly(RefusesLine("StrictMissingNumberRefused", "N\r\n1 2.1\r\n2\r\n3 6.2\r\n", 3,
                           "1 number where a point of an N file has 2 (X Y)")),
      Strictly(RefusesLine("StrictMissingWeightRefused", "W\r\n1 2\r\n3 4 5\r\n", 2,
                           "2 numbers where a point of a W file has 3 (X Y weight)")),
      Strictly(RefusesLine("StrictExtraNumberRefused", "W\r\n1 2 3\r\n1 2 3 4\r\n", 3,
                           "4 numbers where a point of a W file has 3 (X Y weight)")),
      Strictly(RefusesLine("StrictWeightOfAnUnweightedFileRefused", "N\r\n1 2 0.5E1\r\n", 2,
                           "weight 0.5E1 on a point of an N file (line 1 says the points have no "
                           "weights)")),
      Strictly(RefusesLine("StrictLinesCountedWithLineFeeds", "W\n1 2 3\n\n4 5\n", 4,
                           "2 numbers where a point of a W file has 3 (X Y weight)")),
      Strictly(RefusesLine("StrictCtrlZEndsTheDataWithinALine", "N\r\n1 2\r\n3\x1a 4\r\n", 3,
                           "1 number where a point of an N file has 2 (X Y)")),
      Strictly(RefusesNumber("StrictTextAfterTheNumbersRefused", "N\r\n1 2\r\n3 4 volts\r\n", 3,
                             "volts")),
      Strictly(RefusesNumber("StrictLongNumberRefused", "N\r\n1 " + std::string(65, '2') + "\r\n",
                             2, std::string(64, '2') + "...")),
      Strictly(RefusesFirstLine("StrictFirstLineAsLeniently", "X\r\n1 2\r\n")),
      Strictly(Reads("StrictSavedUnweightedSetRead",
                     "N  saved\r\n 1.0E+0000 -2.5E+0000  1.00000000000000E+0000\r\n3 4\r\n", 'N',
                     {{1, -2.5, 1}, {3, 4, 1}})),
      Strictly(Reads("StrictBlankLinesBlanksAndCtrlZ",
                     "w\r\n\r\n 1\t2 3 \r\n \t\r\n4 5 6\r\n\x1a"
                     "7 8\r\n",
                     'W', {{1, 2, 3}, {4, 5, 6}})),
      Strictly(Reads("StrictMixedLineEnds", "N\r1 2\n3 4\r\n5 6", 'N',
                     {{1, 2, 1}, {3, 4, 1}, {5, 6, 1}})),
      Strictly(Reads("StrictNothingAfterFirstLineGivesNoPoint", "N\r\n\r\n", 'N', {})),
  };
}

class ReaderTable : public testing::TestWithParam<ReaderCase> {};

// Read whole, and through pieces of one byte and of three bytes (where a line end or a
// number is split between two reads).
std::vector<DataFileReading> ReadInPieces(const ReaderCase& c) {
  // The read of the whole string is the reference that every piece-wise read must match.
  std::vector<DataFileReading> readings = {ReadDataFile(c.bytes, c.layout)};
  // Three-byte pieces split "\r\n" and numbers across two reads, and one-byte pieces split
  // everything.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}}) {
    PieceSource source(c.bytes, piece);
    ByteCursor cursor(source);
    readings.push_back(ReadDataFile(cursor, c.layout));
  }
  return readings;
}

TEST_P(ReaderTable, ReadsAsTheFormatSaysWhicheverPiecesTheBytesComeIn) {
  const ReaderCase& c = GetParam();
  const std::vector<DataFileReading> readings = ReadInPieces(c);
  // All the piece-wise reads are compared with the whole read first, so a fault tied to piece
  // boundaries shows up as a mismatch rather than only as a wrong value.
  for (std::size_t k = 1; k < readings.size(); ++k) {
    EXPECT_EQ(readings[k].outcome, readings[0].outcome);
    EXPECT_TRUE(readings[k].data == readings[0].data);
    EXPECT_EQ(readings[k].line, readings[0].line);
    EXPECT_EQ(readings[k].text, readings[0].text);
    EXPECT_EQ(readings[k].problem, readings[0].problem);
  }
  const DataFileReading& reading = readings[0];
  ASSERT_EQ(reading.outcome, c.outcome);
  if (c.outcome == DataFileOutcome::kMalformedNumber ||
      c.outcome == DataFileOutcome::kMalformedLine) {
    EXPECT_EQ(reading.line, c.line);
    // A malformed number is reported in text and a malformed line in problem, and the case's one
    // text field is compared with whichever applies.
    EXPECT_EQ(c.outcome == DataFileOutcome::kMalformedNumber ? reading.text : reading.problem,
              c.text);
    EXPECT_FALSE(reading.succeeded());
    return;
  }
  // Other refusals, such as kBadFirstLine, are checked by their outcome alone.
  if (c.outcome != DataFileOutcome::kComplete) return;
  EXPECT_TRUE(reading.succeeded());
  EXPECT_EQ(reading.data.weighted, c.weighted);
  ASSERT_EQ(reading.data.count, static_cast<int>(c.points.size()));
  for (std::size_t i = 0; i < c.points.size(); ++i) {
    // Failures name the point counted from 1.
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(reading.data.x[i], c.points[i].x);
    EXPECT_EQ(reading.data.y[i], c.points[i].y);
    EXPECT_EQ(reading.data.weight[i], c.points[i].weight);
  }
}

// Each case's name becomes its test name, so the names must be unique and usable by gtest as test
// names.
INSTANTIATE_TEST_SUITE_P(DataFile, ReaderTable, testing::ValuesIn(ReaderCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Point i is (i, -i), so the last point of a full file is easy to check; ending is appended after
// the points.
std::string FileOfPoints(int count, std::string_view ending = "\r\n") {
  std::string text = "N\r\n";
  for (int i = 1; i <= count; ++i) {
    text += std::to_string(i) + " " + std::to_string(-i) + "\r\n";
  }
  text += ending;
  return text;
}

TEST(DataFileReader, ExactlyMaxPointsIsComplete) {
  for (const PointLayout layout : {PointLayout::kLenient, PointLayout::kStrict}) {
    const DataFileReading reading =
        ReadDataFile(FileOfPoints(kMaxPoints, "\r\n  \r\n\x1a junk"), layout);
    EXPECT_EQ(reading.outcome, DataFileOutcome::kComplete);
    EXPECT_EQ(reading.data.count, kMaxPoints);
    EXPECT_EQ(reading.data.x[kMaxPoints - 1], kMaxPoints);
    EXPECT_EQ(reading.data.y[kMaxPoints - 1], -kMaxPoints);
  }
}

// A point beyond the most is noticed before anything wrong on its line.
TEST(DataFileReader, MoreThanMaxPointsKeepsTheFirst) {
  for (const PointLayout layout : {PointLayout::kLenient, PointLayout::kStrict}) {
    // The extra line is a valid point, a comma number and a four-number line; each must give
    // kMoreThanMaxPoints, even in the strict layout where the latter two would otherwise be
    // refused.
    for (const char* extraLine : {"201 -201\r\n", "1,5 2\r\n", "1 2 3 4\r\n"}) {
      const DataFileReading reading = ReadDataFile(FileOfPoints(kMaxPoints, extraLine), layout);
      EXPECT_EQ(reading.outcome, DataFileOutcome::kMoreThanMaxPoints) << extraLine;
      // Too many points still counts as a success, with the first kMaxPoints points kept.
      EXPECT_TRUE(reading.succeeded());
      EXPECT_EQ(reading.data.count, kMaxPoints);
      EXPECT_EQ(reading.data.x[kMaxPoints - 1], kMaxPoints);
    }
  }
}

// Reading stops as soon as the outcome is known, however much more the input holds: it takes
// no more than a few buffers of an endless input.
TEST(DataFileReader, StopsWhereTheOutcomeIsKnown) {
  struct Case {
    std::string start;
    std::string repeated;
    PointLayout layout;
    DataFileOutcome outcome;
  };
  // A "1" repeated forever makes a number that never ends, so it must be refused once it is too
  // long; the strict "x" case is refused at the first text after a complete point.
  const Case cases[] = {
      {"N\n", "1 2\n", PointLayout::kLenient, DataFileOutcome::kMoreThanMaxPoints},
      {"N\n", "1 2\n", PointLayout::kStrict, DataFileOutcome::kMoreThanMaxPoints},
      {"N\n", "1", PointLayout::kLenient, DataFileOutcome::kMalformedNumber},
      {"N\n", "1", PointLayout::kStrict, DataFileOutcome::kMalformedNumber},
      {"W\n1 2 3\n", "x", PointLayout::kStrict, DataFileOutcome::kMalformedNumber},
  };
  for (const Case& c : cases) {
    EndlessSource source(c.start, c.repeated);
    ByteCursor cursor(source);
    EXPECT_EQ(ReadDataFile(cursor, c.layout).outcome, c.outcome) << c.start << c.repeated;
    // 1 << 17 is 131072 bytes, the most the source may hand out before the reader stops.
    EXPECT_LE(source.given(), 1u << 17) << c.start << c.repeated;
  }
}

TEST(DataFileWriter, WritesExactBytes) {
  DataSet set;
  set.weighted = false;
  set.count = 3;
  set.x[0] = 1;
  set.y[0] = 2;
  set.x[1] = -0.5;
  set.y[1] = 123.456;
  set.x[2] = 1e-10;
  set.y[2] = 6.02214076e23;
  for (std::size_t i = 0; i < 3; ++i) set.weight[i] = 1;
  // Each field is a sign or a blank followed by 15 significant digits and a signed four-digit
  // exponent, and fields are separated by one blank, so a negative value is preceded by a single
  // blank. An unweighted set still writes a weight column of 1, and lines end in "\r\n".
  EXPECT_EQ(WriteDataFile(set),
            "N\r\n"
            " 1.00000000000000E+0000  2.00000000000000E+0000  1.00000000000000E+0000\r\n"
            "-5.00000000000000E-0001  1.23456000000000E+0002  1.00000000000000E+0000\r\n"
            " 1.00000000000000E-0010  6.02214076000000E+0023  1.00000000000000E+0000\r\n");

  DataSet empty;
  EXPECT_EQ(WriteDataFile(empty), "N\r\n");
  empty.weighted = true;
  EXPECT_EQ(WriteDataFile(empty), "W\r\n");
}

TEST(DataFileWriter, EmptySetReadsBackAsOnePointAtZero) {
  DataSet empty;
  empty.weighted = true;
  const DataFileReading reading = ReadDataFile(WriteDataFile(empty));
  EXPECT_EQ(reading.data.count, 1);
  EXPECT_EQ(reading.data.x[0], 0);
  EXPECT_EQ(reading.data.weight[0], 0);
}

// Write, read, write again: the values survive to 15 significant digits, so the second text
// equals the first, and every value is within half a unit of the 15th digit.
TEST(DataFileRoundTrip, KeepsFifteenSignificantDigits) {
  // The fixed seed keeps the values the same on every run; the magnitudes run from 1e-300 to
  // 1e301.
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-300, 300);
  std::bernoulli_distribution negative(0.5);
  auto value = [&] {
    const double v = mantissa(random) * std::pow(10.0, exponent(random));
    return negative(random) ? -v : v;
  };
  for (int trial = 0; trial < 200; ++trial) {
    DataSet set;
    set.weighted = trial % 2 == 0;
    // The point count cycles from 1 to kMaxPoints over the trials.
    set.count = 1 + trial % kMaxPoints;
    for (std::size_t i = 0; i < static_cast<std::size_t>(set.count); ++i) {
      set.x[i] = value();
      set.y[i] = value();
      set.weight[i] = set.weighted ? value() : 1;
    }
    const std::string text = WriteDataFile(set);
    const DataFileReading reading = ReadDataFile(text);
    ASSERT_EQ(reading.outcome, DataFileOutcome::kComplete) << text;
    // The strict layout accepts what the writer produces and yields the same data.
    ASSERT_TRUE(ReadDataFile(text, PointLayout::kStrict).data == reading.data);
    ASSERT_EQ(reading.data.count, set.count);
    ASSERT_EQ(reading.data.weighted, set.weighted);
    // Writing what was read reproduces the text, so one write fixes the digits for good.
    ASSERT_EQ(WriteDataFile(reading.data), text);
    for (std::size_t i = 0; i < static_cast<std::size_t>(set.count); ++i) {
      for (const auto& [written, read] :
           {std::pair{set.x[i], reading.data.x[i]}, std::pair{set.y[i], reading.data.y[i]},
            std::pair{set.weight[i], reading.data.weight[i]}}) {
        // A mantissa m rounded to 15 digits is off by at most 5e-15 of the power of ten, which is
        // 5e-15/m relative to the value and largest at m = 1; the extra 0.2e-15 allows for
        // rounding when the text is read back.
        ASSERT_LE(std::fabs(read - written), 5.2e-15 * std::fabs(written))
            << written << " read back as " << read;
      }
    }
  }
}

// The largest doubles round up, at 15 digits, past the largest double; they are written one
// step lower so that the saved file still reads back.
TEST(DataFileRoundTrip, LargestValuesStillReadBack) {
  DataSet set;
  set.weighted = true;
  set.count = 1;
  set.x[0] = std::numeric_limits<double>::max();
  set.y[0] = -std::numeric_limits<double>::max();
  set.weight[0] = 1.797693134862314e308;
  const std::string text = WriteDataFile(set);
  // The largest double, about 1.7976931348623157e308, would round to 1.79769313486232E+0308 and
  // overflow when read back, so it is written as ...231. The weight rounds down to the same text
  // anyway.
  EXPECT_EQ(text,
            "W\r\n 1.79769313486231E+0308 -1.79769313486231E+0308  1.79769313486231E+0308\r\n");
  const DataFileReading reading = ReadDataFile(text);
  ASSERT_EQ(reading.outcome, DataFileOutcome::kComplete);
  // Being written one step lower costs less than 6e-15 of the value.
  EXPECT_NEAR(reading.data.x[0] / set.x[0], 1, 6e-15);
  EXPECT_NEAR(reading.data.y[0] / set.y[0], 1, 6e-15);
}

// The shipped examples are in the program's own format: written back, only line 1 differs
// (it carries a description after the letter).
TEST(DataFileExamples, LoadAndWriteBackTheSameBytes) {
  for (const auto& [name, count] : {std::pair{"cooling.dat", 20}, std::pair{"decay.dat", 15},
                                    std::pair{"thermistor.dat", 12}}) {
    SCOPED_TRACE(name);
    // Binary mode keeps the "\r\n" line ends intact for the byte comparison.
    std::ifstream in(std::string(KORVAL_SOURCE_DIR) + "/data/examples/" + name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const DataFileReading reading = ReadDataFile(bytes);
    ASSERT_EQ(reading.outcome, DataFileOutcome::kComplete);
    EXPECT_EQ(reading.data.count, count);
    const std::string written = WriteDataFile(reading.data);
    EXPECT_EQ(bytes.substr(bytes.find("\r\n")), written.substr(1));
  }
}

}  // namespace
}  // namespace korval
