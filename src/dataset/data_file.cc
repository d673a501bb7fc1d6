#include "dataset/data_file.h"

#include <algorithm>
#include <cmath>

#include "ui/characters.h"
#include "ui/number_format.h"
#include "ui/number_parse.h"
#include "ui/text_channel.h"

namespace korval {
namespace {

constexpr char kEndOfData = 26;  // Ctrl-Z
// The first line: weighting factors follow each point, or they do not.
constexpr char kWeightedLetter = 'W';
constexpr char kUnweightedLetter = 'N';
constexpr std::size_t kKeptNumberLength = 64;
constexpr int kFileNumberWidth = 23;  // 15 significant digits
// The largest magnitude whose 15-digit text still reads back: values above it (up to the
// largest double, 1.7976931348623157E+308) would round up to 1.79769313486232E+0308, which is
// beyond every double.
constexpr double kLargestFileNumber = 1.79769313486231e308;

bool IsSeparator(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// Walks the bytes of a data file the way the reader consumes them.
class DataFileCursor {
 public:
  explicit DataFileCursor(std::string_view bytes) : bytes_(bytes) {}

  // At the end of the data: the end of the bytes or a Ctrl-Z.
  bool AtEnd() const { return next_ == bytes_.size() || bytes_[next_] == kEndOfData; }

  // The first character of the file, a Ctrl-Z for an empty file.
  char FirstCharacter() {
    if (AtEnd()) return kEndOfData;
    return bytes_[next_++];
  }

  // Drops the rest of the current line with its line end (CR, CR LF or LF alone); stops in
  // front of the end of the data.
  void SkipToNextLine() {
    while (!AtEnd()) {
      const char c = bytes_[next_++];
      if (c == '\n') return;
      if (c == '\r') {
        if (!AtEnd() && bytes_[next_] == '\n') ++next_;
        return;
      }
    }
  }

  void SkipSeparators() {
    while (!AtEnd() && IsSeparator(bytes_[next_])) ++next_;
  }

  // The next number into `target`: 0 when the data has ended, otherwise the text up to the
  // next separator, of which the first 64 characters must form a real. False for a malformed
  // number, which is kept in `reading`.
  bool ReadNumber(double& target, DataFileReading& reading) {
    SkipSeparators();
    const std::size_t start = next_;
    while (next_ < bytes_.size() && !IsSeparator(bytes_[next_])) ++next_;
    const std::string_view kept = bytes_.substr(start, std::min(next_ - start, kKeptNumberLength));
    const ParseResult<double> number = ParseReal(kept);
    target = kept.empty() ? 0 : number.value;
    if (kept.empty() || number.valid()) return true;
    reading.outcome = DataFileOutcome::kMalformedNumber;
    reading.line = LineOf(start);
    reading.text = kept;
    return false;
  }

 private:
  // The line (from 1) on which the byte at `position` stands.
  int LineOf(std::size_t position) const {
    int line = 1;
    for (std::size_t i = 0; i < position; ++i) {
      if (bytes_[i] == '\r' || (bytes_[i] == '\n' && (i == 0 || bytes_[i - 1] != '\r'))) ++line;
    }
    return line;
  }

  std::string_view bytes_;
  std::size_t next_ = 0;
};

// A value in the file's form; the few largest values are written one 15th-digit step lower,
// so that the file reads back (the value changes by less than 6E-15 of itself).
std::string FileNumber(double value) {
  if (std::fabs(value) > kLargestFileNumber) value = std::copysign(kLargestFileNumber, value);
  return FormatScientific(value, kFileNumberWidth);
}

}  // namespace

DataFileReading ReadDataFile(std::string_view bytes) {
  DataFileReading reading;
  DataSet& set = reading.data;
  DataFileCursor file(bytes);
  const char letter = Capital(file.FirstCharacter());
  file.SkipToNextLine();
  if (letter != kWeightedLetter && letter != kUnweightedLetter) {
    reading.outcome = DataFileOutcome::kBadFirstLine;
    return reading;
  }
  set.weighted = letter == kWeightedLetter;
  for (;;) {
    if (set.count == kMaxPoints) {
      reading.outcome = DataFileOutcome::kMoreThanMaxPoints;
      return reading;
    }
    const auto p = static_cast<std::size_t>(set.count++);
    if (!set.weighted) set.weight[p] = 1;
    if (!file.ReadNumber(set.x[p], reading) || !file.ReadNumber(set.y[p], reading) ||
        (set.weighted && !file.ReadNumber(set.weight[p], reading))) {
      return reading;
    }
    file.SkipToNextLine();
    file.SkipSeparators();
    if (file.AtEnd()) return reading;
  }
}

std::string WriteDataFile(const DataSet& set) {
  std::string text(1, set.weighted ? kWeightedLetter : kUnweightedLetter);
  text += kLineEnd;
  for (std::size_t i = 0; i < static_cast<std::size_t>(set.count); ++i) {
    text += FileNumber(set.x[i]);
    text += ' ';
    text += FileNumber(set.y[i]);
    text += ' ';
    text += FileNumber(set.weight[i]);
    text += kLineEnd;
  }
  return text;
}

}  // namespace korval
