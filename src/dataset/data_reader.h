#pragma once

#include "dataset/data_file.h"
#include "dataset/plain_table.h"
#include "ui/byte_source.h"

namespace korval {

// What kind of text the points come in.
enum class DataLayout {
  kDetect,      // a data file when line 1 is the letter W or N (alone, or followed by a blank,
                // a tab or its line end, in either case), else a plain table
  kDataFile,    // the program's data file (see data_file.h)
  kPlainTable,  // a plain table (see plain_table.h)
};

struct DataReadingOptions {
  DataLayout layout = DataLayout::kDetect;
  PointLayout points = PointLayout::kStrict;  // for a data file
  TableColumns columns;                       // for a plain table
};

// Reads the points of `source` as `options` say, holding no more than a buffer of its bytes at
// any time.
DataFileReading ReadData(ByteSource& source, const DataReadingOptions& options);

}  // namespace korval
