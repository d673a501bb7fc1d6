#include "dataset/data_reader.h"

#include "ui/characters.h"

namespace korval {
namespace {

// Line 1 of a data file is the letter W or N, possibly followed by a description.
bool BeginsLikeADataFile(ByteCursor& cursor) {
  const int letter = Capital(cursor.Peek());
  if (letter != 'W' && letter != 'N') return false;
  const int next = cursor.Peek(1);
  return next == ByteCursor::kEnd || next <= ' ';
}

}  // namespace

DataFileReading ReadData(ByteSource& source, const DataReadingOptions& options) {
  ByteCursor cursor(source);
  const bool dataFile = options.layout == DataLayout::kDetect
                            ? BeginsLikeADataFile(cursor)
                            : options.layout == DataLayout::kDataFile;
  return dataFile ? ReadDataFile(cursor, options.points) : ReadPlainTable(cursor, options.columns);
}

}  // namespace korval
