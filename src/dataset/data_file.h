#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dataset/byte_cursor.h"
#include "dataset/data_set.h"

namespace korval {

// The data file: line 1 begins with W (weights follow each point) or N, in either case; then
// X, Y and for W the weight of each point, separated by blanks, tabs or line ends. The data
// ends at the end of the text or at a character 26 (Ctrl-Z). Lines end in CR LF; a CR alone or
// an LF alone also ends a line when reading.
//
// Reading takes the bytes in pieces and stops as soon as it knows the outcome (after the first
// point beyond kMaxPoints, at the first malformed number), so that it holds the same few
// kilobytes whatever the size of its input.

enum class DataFileOutcome {
  kComplete,           // every point of the file was read
  kMoreThanMaxPoints,  // the file holds more: the set has its first kMaxPoints points
  kBadFirstLine,       // line 1 does not begin with W or N
  kMalformedNumber,    // a number the real grammar refuses, or one too long; see line and text
  kMalformedLine,      // strict reading or a table: a line that breaks the layout; see problem
};

struct DataFileReading {
  DataFileOutcome outcome = DataFileOutcome::kComplete;
  // The points read; meaningful for kComplete and kMoreThanMaxPoints only.
  DataSet data;
  // For kMalformedNumber and kMalformedLine: the file's line (from 1) on which the number or
  // the fault stands.
  std::int64_t line = 0;
  // For kMalformedNumber: the number's text (its first 64 characters, followed by "..." when it
  // is longer).
  std::string text;
  // For kMalformedLine: what is wrong, e.g. "1 number where a point of an N file has 2 (X Y)".
  std::string problem;

  bool succeeded() const {
    return outcome == DataFileOutcome::kComplete || outcome == DataFileOutcome::kMoreThanMaxPoints;
  }
};

// How closely the points must keep to the layout of their lines.
enum class PointLayout {
  // As the interactive program reads: a point's numbers may stand on several lines, text
  // after a point's last number on its line is ignored, numbers missing at the end read as 0.
  kLenient,
  // Each point on a line of its own holding exactly its numbers: X Y for N (or X Y 1, the
  // form in which the program saves a set without weights), X Y weight for W. Blank lines are
  // skipped; a set may have no points.
  kStrict,
};

// The problem of a reading that did not succeed, for a message after the line number: for
// kMalformedNumber e.g. "\"1,5\" is not a valid number", for kMalformedLine its problem.
std::string DataProblemText(const DataFileReading& reading);

// Reads a data file from `cursor` (at the file's first byte) into a new set. Leniently, the
// first point is read right after line 1 without testing for the end of the data, so a file
// with a valid line 1 yields at least one point; numbers missing at the end read as 0.
DataFileReading ReadDataFile(ByteCursor& cursor, PointLayout layout);

// The same for bytes in memory.
DataFileReading ReadDataFile(std::string_view bytes, PointLayout layout = PointLayout::kLenient);

// The file's text for `set`: W or N as it is weighted, then per point X, Y and the weight (also for
// unweighted sets) in Scientific(23), one blank apart; every line ends in CR LF.
std::string WriteDataFile(const DataSet& set);

}  // namespace korval
