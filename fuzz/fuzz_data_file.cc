// The data file reader on any bytes: never more than 200 points, a malformed number always named
// by its line, and every set read successfully written and read back unchanged to 15
// significant digits. The strict and the table readers on the same bytes: a refusal always
// names its line, and bytes given one at a time read as bytes given at once.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "dataset/data_file.h"
#include "dataset/data_reader.h"

namespace {

// The bytes of a text one at a time, as a slow pipe may give them.
class OneByteSource : public korval::ByteSource {
 public:
  explicit OneByteSource(std::string_view text) : rest_(text) {}
  std::size_t Read(std::span<char> buffer) override {
    if (rest_.empty() || buffer.empty()) return 0;
    buffer[0] = rest_[0];
    rest_.remove_prefix(1);
    return 1;
  }

 private:
  std::string_view rest_;
};

// Within half a unit of the 15th significant digit, plus the rounding of the text read back
// to the nearest double (two units in the last place).
bool SameTo15Digits(double a, double b) {
  if (a == b) return true;
  const double larger = std::fmax(std::fabs(a), std::fabs(b));
  const double unitInLastPlace = larger - std::nextafter(larger, 0.0);
  return std::fabs(a - b) <= 5e-15 * larger + 2 * unitInLastPlace;
}

// Whatever the layout, a refusal names a line and says why, and the points are at most
// kMaxPoints; the same bytes read one at a time give the same reading.
void CheckOtherReaders(const std::string& bytes) {
  const korval::TableColumns columns{{1, {}}, {0, "y"}, korval::TableColumn{3, {}}};
  for (const auto layout : {korval::DataLayout::kDetect, korval::DataLayout::kPlainTable}) {
    korval::DataReadingOptions options;
    options.layout = layout;
    options.columns = columns;
    korval::TextSource whole(bytes);
    const korval::DataFileReading reading = korval::ReadData(whole, options);
    switch (reading.outcome) {
      case korval::DataFileOutcome::kMalformedNumber:
        if (reading.line < 1 || reading.text.empty() || reading.text.size() > 67) std::abort();
        break;
      case korval::DataFileOutcome::kMalformedLine:
        if (reading.line < 1 || reading.problem.empty()) std::abort();
        break;
      default:
        if (reading.data.count < 0 || reading.data.count > korval::kMaxPoints) std::abort();
    }
    OneByteSource bytewise(bytes);
    const korval::DataFileReading again = korval::ReadData(bytewise, options);
    if (again.outcome != reading.outcome || again.line != reading.line ||
        again.text != reading.text || again.problem != reading.problem ||
        !(again.data == reading.data)) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckOtherReaders(bytes);
  const korval::DataFileReading reading = korval::ReadDataFile(bytes);
  if (reading.outcome == korval::DataFileOutcome::kMalformedNumber) {
    // At most 64 characters of the number, and "..." after them when it is longer.
    if (reading.line < 1 || reading.text.empty() || reading.text.size() > 67) std::abort();
    return 0;
  }
  if (!reading.succeeded()) return 0;
  const korval::DataSet& set = reading.data;
  if (set.count < 1 || set.count > korval::kMaxPoints) std::abort();

  const korval::DataFileReading again = korval::ReadDataFile(korval::WriteDataFile(set));
  if (again.outcome != korval::DataFileOutcome::kComplete) std::abort();
  if (again.data.count != set.count || again.data.weighted != set.weighted) std::abort();
  for (std::size_t k = 0; k < static_cast<std::size_t>(set.count); ++k) {
    if (!SameTo15Digits(again.data.x[k], set.x[k]) || !SameTo15Digits(again.data.y[k], set.y[k]) ||
        !SameTo15Digits(again.data.weight[k], set.weight[k])) {
      std::abort();
    }
  }
  return 0;
}
