#pragma once

#include <string>
#include <string_view>

#include "dataset/data_set.h"

namespace korval {

// The data file: line 1 begins with W (weights follow each point) or N, in either case; then
// X, Y and for W the weight of each point, separated by blanks, tabs or line ends. The data
// ends at the end of the text or at a character 26 (Ctrl-Z). Lines end in CR LF; a CR alone or
// an LF alone also ends a line when reading.

enum class DataFileOutcome {
  kComplete,           // every point of the file was read
  kMoreThanMaxPoints,  // the file holds more: the set has its first kMaxPoints points
  kBadFirstLine,       // line 1 does not begin with W or N
  kMalformedNumber,    // a number the real grammar refuses; see line and text
};

struct DataFileReading {
  DataFileOutcome outcome = DataFileOutcome::kComplete;
  // The points read; meaningful for kComplete and kMoreThanMaxPoints only.
  DataSet data;
  // For kMalformedNumber: the file's line (from 1) on which the number begins, and its text
  // (at most the 64 characters the reader keeps).
  int line = 0;
  std::string text;

  bool succeeded() const {
    return outcome == DataFileOutcome::kComplete || outcome == DataFileOutcome::kMoreThanMaxPoints;
  }
};

// Reads a whole data file's bytes into a new set. The first point is read right after line 1
// without testing for the end of the data, so a file with a valid line 1 yields at least one
// point; numbers missing at the end read as 0.
DataFileReading ReadDataFile(std::string_view bytes);

// The file's text for `set`: W or N as it is weighted, then per point X, Y and the weight (also for
// unweighted sets) in Scientific(23), one blank apart; every line ends in CR LF.
std::string WriteDataFile(const DataSet& set);

}  // namespace korval
