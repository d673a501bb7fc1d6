#include "app/batch_fit.h"

#include <cstdio>
#include <vector>

#include "app/batch_options.h"
#include "dataset/data_file.h"
#include "fit/fit_checks.h"
#include "fit/fit_run.h"
#include "fit/forms.h"
#include "graph/graph_png.h"
#include "platform/unattended_console.h"
#include "report/fit_json.h"
#include "report/fit_messages.h"
#include "report/fit_report.h"
#include "report/text_buffer.h"
#include "ui/number_format.h"

namespace korval {
namespace {

constexpr std::string_view kProgram = "korval-fit";

// Message lines for standard error, the first one naming the program and the data file.
std::string ErrorText(std::string_view source, const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 0) text += std::string(kProgram) + ": " + std::string(source) + ": ";
    text += lines[i] + "\n";
  }
  return text;
}

BatchOutcome Refused(std::string_view source, const std::vector<std::string>& lines) {
  return {kBatchRefused, {}, ErrorText(source, lines)};
}

BatchOutcome UsageFailure(std::string_view message) {
  return {kBatchUsageError,
          {},
          std::string(kProgram) + ": " + std::string(message) + "\nTry '" + std::string(kProgram) +
              " --help' for more information.\n"};
}

// The points of a data file; nullopt with `refusal` set when the file cannot be used.
std::optional<DataSet> ReadPoints(std::string_view source, std::string_view bytes,
                                  BatchOutcome& refusal) {
  DataFileReading reading = ReadDataFile(bytes);
  switch (reading.outcome) {
    case DataFileOutcome::kComplete:
      return std::move(reading.data);
    case DataFileOutcome::kBadFirstLine:
      refusal = Refused(source, {"line 1: the first line must begin with W (weighting factors "
                                 "follow each point) or N (they do not)"});
      break;
    case DataFileOutcome::kMalformedNumber:
      refusal = Refused(source, {"line " + FormatInteger(reading.line) + ": \"" + reading.text +
                                 "\" is not a valid number"});
      break;
    case DataFileOutcome::kMoreThanMaxPoints:
      refusal = Refused(source, {"the file holds more than " + FormatInteger(kMaxPoints) +
                                 " points, the most a fit can take"});
      break;
  }
  return std::nullopt;
}

// --png, --svg: the graph the dialogue draws, into the PNG and SVG files. A graph that cannot
// be drawn or written is a refusal; the report stays on standard output.
void DrawGraph(const BatchOptions& options, std::string_view source, const DataSet& data,
               const FitResult& result, BatchOutcome& outcome) {
  const std::string title =
      options.title ? *options.title
                    : std::string(GraphEquationText(*result.form, result.parameterCount));
  const GraphFileOutcome graph =
      WriteFitGraphFiles(data.x, result, data.count, options.horizontal.value_or('B'), title,
                         DetectAdapter(options.adapter.value_or("vga")),
                         {options.png.value_or(""), options.svg.value_or("")});
  // The kit's own reports (a support file missing) are warnings.
  outcome.err += ErrorText(options.png ? *options.png : *options.svg, graph.kitReports);
  if (!graph.refusal.empty()) {
    outcome.status = kBatchRefused;
    outcome.err += ErrorText(source, {graph.refusal});
  } else if (!graph.writeFailure.empty()) {
    outcome.status = kBatchRefused;
    std::string_view failures = graph.writeFailure;  // a line for each file
    while (!failures.empty()) {
      const std::size_t end = failures.find('\n');
      outcome.err += std::string(kProgram) + ": " + std::string(failures.substr(0, end)) + "\n";
      failures = end == std::string_view::npos ? std::string_view{} : failures.substr(end + 1);
    }
  }
}

BatchOutcome Fit(const BatchOptions& options, std::string_view bytes) {
  const std::string source = options.dataFile == "-" ? "standard input" : options.dataFile;
  BatchOutcome outcome;
  const std::optional<DataSet> points = ReadPoints(source, bytes, outcome);
  if (!points) return outcome;
  const DataSet& data = *points;

  const int parameterCount = options.degree + 1;
  const Form& form = *options.form;
  if (DegreeDecides(form) && parameterCount > data.count) {
    return Refused(source, DegreeTooLargeMessage());
  }
  if (const auto refusal = CheckFitData(data, form)) {
    return Refused(source, DataRefusalMessage(*refusal));
  }
  FitResult result;
  FitWorkspace workspace;
  const FitStatus status = RunFit(data, form, parameterCount, result, workspace);
  if (status != FitStatus::kFitted) return Refused(source, FitStatusMessage(status));

  // An exponential fit that stopped early, or coefficients that the data do not determine to
  // every printed digit, still give results; their messages are warnings.
  outcome.err = ErrorText(source, IterationEndMessage(result.iterationEnd));
  outcome.err += ErrorText(source, DigitsInDoubtMessage(result));
  if (options.json) {
    outcome.out = FitResultJson(result, data.count);
  } else {
    TextBuffer report;
    WriteReportBody(report, result, options.notation);
    if (options.table) {
      WriteResidualTablePage(report, result, data.x, 0, data.count, options.notation);
    }
    outcome.out = report.text();
  }
  if (options.png || options.svg) DrawGraph(options, source, data, result, outcome);
  return outcome;
}

// Through stdio, not iostreams: their start-up costs korval-fit more than its whole fit.
FileContents ReadStandardInput() {
  FileContents contents;
  char buffer[65536];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    contents.bytes.append(buffer, count);
  }
  if (std::ferror(stdin) != 0) contents.failure = "read error";
  return contents;
}

void WriteAll(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

BatchOutcome RunBatchCommand(std::span<const std::string_view> arguments,
                             const DataReader& readData) {
  const auto parsed = ParseBatchCommandLine(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return UsageFailure(error->message);
  const BatchOptions& options = std::get<BatchOptions>(parsed);
  switch (options.action) {
    case BatchAction::kHelp:
      return {kBatchDone, BatchUsageText(), {}};
    case BatchAction::kVersion:
      return {kBatchDone, std::string(kProgram) + " " + KORVAL_VERSION + "\n", {}};
    case BatchAction::kFit:
      break;
  }
  const FileContents file = readData(options.dataFile);
  if (!file.ok()) {
    return Refused(options.dataFile, {"cannot be read: " + file.failure});
  }
  return Fit(options, file.bytes);
}

int RunKorvalFit(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const BatchOutcome outcome = RunBatchCommand(arguments, [](const std::string& name) {
    return name == "-" ? ReadStandardInput() : ReadWholeFile(name);
  });
  WriteAll(stdout, outcome.out);
  WriteAll(stderr, outcome.err);
  if (std::fflush(stdout) != 0 && outcome.status == kBatchDone) {
    std::perror("korval-fit: standard output");
    return kBatchRefused;
  }
  return outcome.status;
}

}  // namespace korval
