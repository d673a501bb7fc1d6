// The whole of korval-fit but the files: the arguments (NUL-separated) and, after a byte 0x1E,
// the data file's bytes. It never crashes; its exit status is one of the three documented; a
// refusal or usage error says why on standard error; a finished fit prints a report or JSON that
// holds no number that is not finite. --png and --svg are left out: they write files.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_fit.h"
#include "fuzz_arguments.h"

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

  const korval::BatchOutcome outcome = korval::RunBatchCommand(arguments, [&](const std::string&) {
    return korval::FileContents{std::string(dataBytes), {}};
  });
  switch (outcome.status) {
    case korval::kBatchDone:
      if (outcome.out.empty()) std::abort();
      break;
    case korval::kBatchRefused:
    case korval::kBatchUsageError:
      if (!outcome.out.empty() || !outcome.err.starts_with(kProgramPrefix)) std::abort();
      return 0;
    default:
      std::abort();
  }
  // The report writes a number that is not finite as NAN or INF; JSON as null, which only an
  // undefined correlation may be.
  const std::string& out = outcome.out;
  if (Contains(out, "NAN") || Contains(out, " INF") || Contains(out, "-INF")) std::abort();
  if (out.starts_with("{")) {
    std::string rest = out;
    const std::string undefinedCorrelation = "\"correlation\": null";
    if (const std::size_t at = rest.find(undefinedCorrelation); at != std::string::npos) {
      rest.erase(at, undefinedCorrelation.size());
    }
    if (Contains(rest, "null") || Contains(rest, "nan") || Contains(rest, "inf")) std::abort();
  }
  return 0;
}
