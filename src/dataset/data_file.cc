#include "dataset/data_file.h"

#include <array>
#include <cmath>
#include <optional>

#include "dataset/number_token.h"
#include "ui/characters.h"
#include "ui/number_format.h"
#include "ui/number_parse.h"
#include "ui/text_channel.h"

namespace korval {
namespace {

constexpr int kEndOfData = 26;  // Ctrl-Z
// The first line: weighting factors follow each point, or they do not.
constexpr char kWeightedLetter = 'W';
constexpr char kUnweightedLetter = 'N';
constexpr int kFileNumberWidth = 23;  // 15 significant digits
// The largest magnitude whose 15-digit text still reads back: values above it (up to the
// largest double, 1.7976931348623157E+308) would round up to 1.79769313486232E+0308, which is
// beyond every double.
constexpr double kLargestFileNumber = 1.79769313486231e308;

bool IsSeparator(int c) {
  return c <= 32;
}

// A separator within a line: not a line end, and not the end of the data.
bool IsSeparatorOnLine(char c) {
  return static_cast<unsigned char>(c) <= 32 && c != '\r' && c != '\n' && c != kEndOfData;
}

// The numbers on one line of a strictly read file: the first three values, how many numbers
// there were, and the text of the third (named when an N file has a weight other than 1).
struct LineNumbers {
  std::array<double, 3> values{};
  std::int64_t count = 0;
  NumberToken third;

  void Add(double value) {
    if (count < 3) values[static_cast<std::size_t>(count)] = value;
    ++count;
  }
};

// The data file's bytes as its reader consumes them.
class DataFileCursor {
 public:
  explicit DataFileCursor(ByteCursor& bytes) : bytes_(bytes) {}

  // At the end of the data: the end of the bytes or a Ctrl-Z.
  bool AtEnd() {
    const int c = bytes_.Peek();
    return c == ByteCursor::kEnd || c == kEndOfData;
  }

  // The first character of the file, a Ctrl-Z for an empty file.
  char FirstCharacter() {
    if (AtEnd()) return kEndOfData;
    const auto c = static_cast<char>(bytes_.Peek());
    bytes_.Skip();
    return c;
  }

  // Drops the rest of the current line with its line end (CR, CR LF or LF alone); stops in
  // front of the end of the data.
  void SkipToNextLine() {
    while (!AtEnd()) {
      const int c = bytes_.Peek();
      bytes_.Skip();
      if (c == '\n') return;
      if (c == '\r') {
        if (bytes_.Peek() == '\n') bytes_.Skip();
        return;
      }
    }
  }

  void SkipSeparators() {
    while (!AtEnd() && IsSeparator(bytes_.Peek())) bytes_.Skip();
  }

  // Skips blanks, tabs and other control characters up to the end of the line or the data.
  void SkipSeparatorsOnLine() {
    for (;;) {
      const std::string_view run = bytes_.Buffered();
      std::size_t n = 0;
      while (n < run.size() && IsSeparatorOnLine(run[n])) ++n;
      bytes_.SkipWithinLine(n);
      if (n < run.size() || run.empty()) return;
    }
  }

  bool AtLineEnd() {
    const int c = bytes_.Peek();
    return c == '\r' || c == '\n';
  }

  // The next number into `target`: 0 when the data has ended, otherwise the text up to the
  // next separator, which must form a real. False for a malformed number, which is kept in
  // `reading`.
  bool ReadNumber(double& target, DataFileReading& reading) {
    SkipSeparators();
    if (AtEnd()) {
      target = 0;
      return true;
    }
    return ReadValue(target, reading);
  }

  // The value of the text up to the next separator (the caller has skipped those in front of
  // it, and the data go on) into `target`; false, with `reading` telling why, when it is no
  // number. The text is also kept in `text` when one is given.
  bool ReadValue(double& target, DataFileReading& reading, NumberToken* text = nullptr) {
    // Most numbers stand whole in the buffer, and are read there in one pass; the others, and
    // every malformed one, character by character.
    const std::string_view run = bytes_.Buffered();
    if (const LeadingReal number = WholeNumberAt(run); number.length > 0) {
      if (text != nullptr) {
        text->Start(bytes_.line());
        text->Add(run.substr(0, number.length));
      }
      bytes_.SkipWithinLine(number.length);
      target = number.value;
      return true;
    }
    ReadToken(token_);
    if (text != nullptr) *text = token_;
    return TakeValue(token_, target, reading);
  }

  // The current line whole, blank or with its numbers in `numbers`, and its line end, read in
  // one pass when the buffer holds them, as it does for nearly every line. False, having read
  // nothing, for any other line: one that the buffer cuts or the end of the data ends, with a
  // number that is malformed or too long, or with more than three numbers.
  bool ReadBufferedLine(LineNumbers& numbers) {
    const std::string_view run = bytes_.Buffered();
    std::size_t n = 0;
    for (;;) {
      while (n < run.size() && IsSeparatorOnLine(run[n])) ++n;
      if (n == run.size()) return false;
      if (IsSeparator(static_cast<unsigned char>(run[n]))) break;  // a line end or Ctrl-Z
      if (numbers.count == 3) return false;
      const LeadingReal number = WholeNumberAt(run.substr(n));
      if (number.length == 0) return false;
      if (numbers.count == 2) {
        numbers.third.Start(bytes_.line());
        numbers.third.Add(run.substr(n, number.length));
      }
      numbers.Add(number.value);
      n += number.length;
    }
    if (run[n] == kEndOfData) return false;
    std::size_t end = n + 1;
    if (run[n] == '\r') {
      if (end == run.size()) return false;  // an LF may follow, as part of this line end
      if (run[end] == '\n') ++end;
    }
    bytes_.SkipLine(end);
    return true;
  }

  std::int64_t line() const { return bytes_.line(); }

 private:
  // The valid number at the front of `run` when the run holds it whole, not too long, with the
  // separator after it; length 0 otherwise.
  static LeadingReal WholeNumberAt(std::string_view run) {
    const std::string_view front = run.substr(0, kLongestNumber + 1);
    const LeadingReal number = ParseLeadingReal(front);
    if (number.length == 0 || number.length == front.size() ||
        !IsSeparator(static_cast<unsigned char>(front[number.length]))) {
      return {};
    }
    return number;
  }

  // The text of the next number, up to the next separator (the caller has skipped those in
  // front of it); it stops when the text grows too long for a number.
  void ReadToken(NumberToken& token) {
    token.Start(bytes_.line());
    for (;;) {
      const std::string_view run = bytes_.Buffered();
      std::size_t n = 0;
      while (n < run.size() && !IsSeparator(static_cast<unsigned char>(run[n]))) ++n;
      bytes_.SkipWithinLine(n);
      if (!token.Add(run.substr(0, n)) || n < run.size() || run.empty()) return;
    }
  }

  // The value of `token` into `target`; false, with `reading` telling why, when it is none.
  static bool TakeValue(const NumberToken& token, double& target, DataFileReading& reading) {
    const std::optional<double> value = token.Value();
    if (value) {
      target = *value;
      return true;
    }
    target = 0;
    reading.outcome = DataFileOutcome::kMalformedNumber;
    reading.line = token.line();
    reading.text = token.Shown();
    return false;
  }

  ByteCursor& bytes_;
  NumberToken token_;
};

// Line 1: sets `weighted`; false, with the outcome set, when it is neither W nor N.
bool ReadFirstLine(DataFileCursor& file, DataFileReading& reading) {
  const char letter = Capital(file.FirstCharacter());
  file.SkipToNextLine();
  if (letter != kWeightedLetter && letter != kUnweightedLetter) {
    reading.outcome = DataFileOutcome::kBadFirstLine;
    return false;
  }
  reading.data.weighted = letter == kWeightedLetter;
  return true;
}

DataFileReading ReadLeniently(DataFileCursor& file) {
  DataFileReading reading;
  DataSet& set = reading.data;
  if (!ReadFirstLine(file, reading)) return reading;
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

std::string NumbersText(std::int64_t count) {
  return FormatInteger(count) + (count == 1 ? " number" : " numbers");
}

// The numbers of the rest of the current line, which holds one at least, one by one; false for
// a malformed number, which is kept in `reading`.
bool ReadLineNumbers(DataFileCursor& file, LineNumbers& numbers, DataFileReading& reading) {
  for (; !file.AtEnd() && !file.AtLineEnd(); file.SkipSeparatorsOnLine()) {
    double value = 0;
    if (!file.ReadValue(value, reading, numbers.count == 2 ? &numbers.third : nullptr)) {
      return false;
    }
    numbers.Add(value);
  }
  return true;
}

DataFileReading ReadStrictly(DataFileCursor& file) {
  DataFileReading reading;
  DataSet& set = reading.data;
  if (!ReadFirstLine(file, reading)) return reading;
  for (;;) {
    const std::int64_t line = file.line();
    LineNumbers numbers;
    // Once the set is full, the next point must be noticed before any fault of its line.
    if (set.count < kMaxPoints && file.ReadBufferedLine(numbers)) {
      if (numbers.count == 0) continue;  // a blank line
    } else {
      numbers = LineNumbers{};
      file.SkipSeparatorsOnLine();
      if (file.AtEnd()) return reading;
      if (file.AtLineEnd()) {
        file.SkipToNextLine();
        continue;
      }
      if (set.count == kMaxPoints) {
        reading.outcome = DataFileOutcome::kMoreThanMaxPoints;
        return reading;
      }
      if (!ReadLineNumbers(file, numbers, reading)) return reading;
      file.SkipToNextLine();
    }
    const std::array<double, 3>& values = numbers.values;
    const bool savedWithoutWeight = !set.weighted && numbers.count == 3 && values[2] == 1;
    if (numbers.count != (set.weighted ? 3 : 2) && !savedWithoutWeight) {
      reading.outcome = DataFileOutcome::kMalformedLine;
      reading.line = line;
      if (!set.weighted && numbers.count == 3) {
        reading.problem = "weight " + numbers.third.Shown() +
                          " on a point of an N file (line 1 says the points have no weights)";
      } else if (set.weighted) {
        reading.problem =
            NumbersText(numbers.count) + " where a point of a W file has 3 (X Y weight)";
      } else {
        reading.problem = NumbersText(numbers.count) + " where a point of an N file has 2 (X Y)";
      }
      return reading;
    }
    const auto p = static_cast<std::size_t>(set.count++);
    set.x[p] = values[0];
    set.y[p] = values[1];
    set.weight[p] = set.weighted ? values[2] : 1;
  }
}

// A value in the file's form; the few largest values are written one 15th-digit step lower,
// so that the file reads back (the value changes by less than 6E-15 of itself).
std::string FileNumber(double value) {
  if (std::fabs(value) > kLargestFileNumber) value = std::copysign(kLargestFileNumber, value);
  return FormatScientific(value, kFileNumberWidth);
}

}  // namespace

std::string DataProblemText(const DataFileReading& reading) {
  if (reading.outcome == DataFileOutcome::kMalformedNumber) {
    return "\"" + reading.text + "\" is not a valid number";
  }
  return reading.problem;
}

DataFileReading ReadDataFile(ByteCursor& cursor, PointLayout layout) {
  DataFileCursor file(cursor);
  return layout == PointLayout::kLenient ? ReadLeniently(file) : ReadStrictly(file);
}

DataFileReading ReadDataFile(std::string_view bytes, PointLayout layout) {
  TextSource source(bytes);
  ByteCursor cursor(source);
  return ReadDataFile(cursor, layout);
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
