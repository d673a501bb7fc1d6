// The data file reader on any bytes: never more than 200 points, a malformed number always named
// by its line, and every set read successfully written and read back unchanged to 15
// significant digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dataset/data_file.h"

namespace {

// Within half a unit of the 15th significant digit, plus the rounding of the text read back
// to the nearest double (two units in the last place).
bool SameTo15Digits(double a, double b) {
  if (a == b) return true;
  const double larger = std::fmax(std::fabs(a), std::fabs(b));
  const double unitInLastPlace = larger - std::nextafter(larger, 0.0);
  return std::fabs(a - b) <= 5e-15 * larger + 2 * unitInLastPlace;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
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
