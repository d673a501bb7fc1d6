// The whole of korval-fit but the files: the arguments (NUL-separated) and, after a byte 0x1E,
// the bytes of every data file named. It never crashes; its exit status is one of the three
// documented; a refusal or usage error says why on standard error; a finished fit prints a
// report, JSON or CSV that holds no number that is not finite. --png and --svg are left out:
// they write files.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_fit.h"
#include "fuzz_arguments.h"
#include "report/text_buffer.h"

namespace {

constexpr char kDataSeparator = '\x1e';
constexpr std::string_view kProgramPrefix = "korval-fit: ";

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t separator = bytes.find(kDataSeparator);
  const std::string_view dataBytes = separator == std::string_view::npos
                                         ? std::string_view("N\r\n1 2\r\n2 4.5\r\n3 5.5\r\n")
                                         : bytes.substr(separator + 1);
  const std::vector<std::string_view> arguments = SplitArguments(bytes.substr(0, separator));
  for (const std::string_view argument : arguments) {
    if (argument.starts_with("--png") || argument.starts_with("--svg")) return 0;
  }

  korval::TextBuffer out;
  korval::TextBuffer err;
  std::mutex namesMutex;
  std::set<std::string> names;  // the files opened, whose names the output may show
  const int status = korval::RunBatchCommand(
      arguments,
      [&](const std::string& name) {
        const std::lock_guard lock(namesMutex);
        names.insert(name);
        return std::make_unique<korval::TextSource>(dataBytes);
      },
      out, err);
  const bool jsonLines = out.text().starts_with("{\"schema\":1,\"file\"");
  switch (status) {
    case korval::kBatchDone:
      if (out.text().empty()) std::abort();
      break;
    case korval::kBatchRefused:
      // Standard output holds the object of each refused file in JSON Lines, the CSV header,
      // or nothing.
      if (!err.text().starts_with(kProgramPrefix)) std::abort();
      if (!out.text().empty() && !jsonLines && !out.text().starts_with("x,") &&
          !out.text().starts_with("file,x,")) {
        std::abort();
      }
      return 0;
    case korval::kBatchUsageError:
      if (!out.text().empty() || !err.text().starts_with(kProgramPrefix)) std::abort();
      return 0;
    default:
      std::abort();
  }
  // The report writes a number that is not finite as NAN or INF, the CSV as inf or nan; JSON
  // as null, which only an undefined correlation or R² and the statistics of predictions may
  // be.
  // The output names the data files too, in the report's lines before each file, JSON Lines
  // and CSV, escaped as each needs: those names are taken out, and a name that would be escaped
  // leaves nothing to check.
  // Longer names go first, so a name that holds a shorter one is still taken out whole.
  std::vector<std::string> longestFirst(names.begin(), names.end());
  std::ranges::stable_sort(longestFirst, std::greater{}, &std::string::size);
  std::string text = out.text();
  for (const std::string& name : longestFirst) {
    const auto plain = [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '/' ||
             c == '-' || c == ' ';
    };
    if (!std::all_of(name.begin(), name.end(), plain)) return 0;
    if (name.empty()) continue;
    for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.erase(at, name.size());
  }
  if (Contains(text, "NAN") || Contains(text, " INF") || Contains(text, "-INF")) std::abort();
  if (Contains(text, "nan") || Contains(text, "inf")) std::abort();
  return 0;
}
