/*
 * Runs the korval-fit command line: it parses the arguments, answers help or version, or fits each
 * data file and writes its report, JSON, JSON Lines or CSV. RunBatchCommand hands each file index
 * to RunInOrder, whose first lambda opens the file through the caller's opener and calls
 * FileFitter::Fit. Fit reads, checks and fits the points, and turns any refusal into message
 * lines. The second lambda writes each FileOutcome's output and messages, one Write per channel,
 * and any refused file turns the exit status to kBatchRefused. RunKorvalFit connects the same path
 * to stdio and to files on disk.
 */
#include "app/batch_fit.h"

#include <cstdio>
#include <new>
#include <vector>

#include "app/batch_options.h"
#include "app/ordered_jobs.h"
#include "dataset/data_reader.h"
#include "fit/fit_checks.h"
#include "fit/fit_run.h"
#include "fit/forms.h"
#include "fit/uncertainty.h"
#include "graph/graph_png.h"
#include "platform/data_files.h"
#include "platform/environment.h"
#include "report/fit_json.h"
#include "report/fit_messages.h"
#include "report/fit_report.h"
#include "report/prediction_table.h"
#include "report/residual_csv.h"
#include "report/text_buffer.h"
#include "ui/number_format.h"

namespace korval {
namespace {

constexpr std::string_view kProgram = "korval-fit";
// About the size of a report, so that writing one seldom grows its text.
constexpr std::size_t kReportSize = 2048;

// What korval-fit writes for each file.
enum class OutputKind { kReport, kJson, kJsonLines, kCsv };

// CSV is checked first, so it wins over any JSON option. With more than one file, --json becomes
// JSON Lines, one object per line: two files with --json give kJsonLines, one file gives kJson.
OutputKind OutputKindOf(const BatchOptions& options) {
  const bool manyFiles = options.dataFiles.size() > 1;
  if (options.tableFormat == TableFormat::kCsv) return OutputKind::kCsv;
  if (options.jsonLines || (options.json && manyFiles)) return OutputKind::kJsonLines;
  if (options.json) return OutputKind::kJson;
  return OutputKind::kReport;
}

// What one file gives: its output and its messages, whole, and whether it was refused.
struct FileOutcome {
  // A refused outcome sets the exit status to kBatchRefused. A fitted file may still carry
  // warnings in err while refused stays false.
  bool refused = false;
  std::string out;
  std::string err;
};

// Message lines for standard error, the first one naming the program and the data file.
std::string ErrorText(std::string_view source, const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Only the first line carries the prefix, so lines {"a", "b"} for source "d.txt" give
    // "korval-fit: d.txt: a\nb\n". An empty vector gives an empty string.
    if (i == 0) text += std::string(kProgram) + ": " + std::string(source) + ": ";
    text += lines[i] + "\n";
  }
  return text;
}

// Why the points of a file cannot be used; nothing when they can.
MessageLines ReadingRefusal(const DataFileReading& reading) {
  switch (reading.outcome) {
    case DataFileOutcome::kComplete:
      break;
    case DataFileOutcome::kBadFirstLine:
      return {
          "line 1: the first line must begin with W (weighting factors follow each point) or "
          "N (they do not)"};
    case DataFileOutcome::kMalformedNumber:
    case DataFileOutcome::kMalformedLine:
      return {"line " + FormatInteger(reading.line) + ": " + DataProblemText(reading)};
    case DataFileOutcome::kMoreThanMaxPoints:
      return {"the file holds more than " + FormatInteger(kMaxPoints) +
              " points, the most a fit can take"};
  }
  // kComplete breaks out of the switch and reaches this line, so an empty result means the points
  // can be used.
  return {};
}

// Fits the files of one command line, one file per call, on any thread.
class FileFitter {
 public:
  // options_ is a reference, so the BatchOptions must outlive the fitter.
  explicit FileFitter(const BatchOptions& options)
      : options_(options),
        output_(OutputKindOf(options)),
        manyFiles_(options.dataFiles.size() > 1) {}

  FileOutcome Fit(const std::string& name, ByteSource& source) const {
    const std::string shown = name == "-" ? "standard input" : name;
    const DataFileReading reading = ReadData(source, options_.reading);
    // A read failure is reported in place of whatever the partial reading says.
    if (!source.failure().empty()) {
      return Refused(shown, {"cannot be read: " + std::string(source.failure())});
    }
    if (const MessageLines refusal = ReadingRefusal(reading); !refusal.empty()) {
      return Refused(shown, refusal);
    }
    const DataSet& data = reading.data;
    const Form& form = *options_.form;
    // A quintic, degree 5, has 6 coefficients and so needs at least 6 points. That count is
    // checked only for forms where the degree decides.
    const int parameterCount = options_.degree + 1;
    if (DegreeDecides(form) && parameterCount > data.count) {
      return Refused(shown, DegreeTooLargeMessage());
    }
    if (const auto refusal = CheckFitData(data, form)) {
      return Refused(shown, DataRefusalMessage(*refusal));
    }
    FitResult result;
    FitWorkspace workspace;
    const FitStatus status = RunFit(data, form, parameterCount, result, workspace);
    // Any status other than kFitted is a refusal with its own message, and no output is produced
    // for the file.
    if (status != FitStatus::kFitted) return Refused(shown, FitStatusMessage(status));

    // An exponential fit that stopped early, or coefficients that the data do not determine to
    // every printed digit, still give results; their messages are warnings.
    FileOutcome outcome;
    // These messages are warnings: refused stays false, so the exit status stays kBatchDone.
    outcome.err = ErrorText(shown, IterationEndMessage(result.iterationEnd));
    outcome.err += ErrorText(shown, DigitsInDoubtMessage(result));
    outcome.out = Output(shown, data, result);
    // The output is built before the graph is drawn, so a graph refusal still leaves the report on
    // standard output.
    if (options_.png || options_.svg) DrawGraph(shown, data, result, outcome);
    return outcome;
  }

 private:
  FileOutcome Refused(std::string_view shown, const MessageLines& message) const {
    FileOutcome outcome;
    outcome.refused = true;
    outcome.err = ErrorText(shown, message);
    // In JSON Lines a refused file still writes its own object on standard output. The other
    // output kinds write nothing there for it.
    if (output_ == OutputKind::kJsonLines) outcome.out = RefusalJson(shown, message);
    return outcome;
  }

  std::string Output(std::string_view shown, const DataSet& data, const FitResult& result) const {
    if (output_ == OutputKind::kCsv) {
      // With several files, each row carries the shown name, which matches the file column of the
      // header written in RunBatchCommand.
      return ResidualCsvRows(data, result, manyFiles_ ? std::optional(shown) : std::nullopt);
    }
    const bool statistics = HasStatistics(*result.form);
    // The uncertainty is computed only when something reads it: JSON output, --eval predictions,
    // or a report showing a non-classic convention's deviations. Otherwise an empty FitUncertainty
    // is passed along.
    const bool needed = output_ != OutputKind::kReport || !options_.evaluateAt.empty() ||
                        (statistics && options_.weights != WeightConvention::kClassic);
    const FitUncertainty uncertainty =
        needed ? ComputeUncertainty(data, result, options_.weights) : FitUncertainty{};
    std::vector<Prediction> predictions;
    for (const double x : options_.evaluateAt) {
      predictions.push_back(Predict(result, uncertainty, x));
    }
    if (output_ != OutputKind::kReport) {
      const bool lines = output_ == OutputKind::kJsonLines;
      return FitResultJson({data, result, uncertainty, options_.weights, predictions,
                            lines ? std::optional(shown) : std::nullopt},
                           lines ? JsonLayout::kOneLine : JsonLayout::kIndented);
    }

    TextBuffer report;
    report.Reserve(kReportSize);
    if (manyFiles_) report.WriteLine("==> " + std::string(shown) + " <==");
    // A copy takes the convention's deviations, so the prediction table and residual table still
    // use the unchanged result.
    if (statistics && options_.weights != WeightConvention::kClassic) {
      // The report as the screen lays it out, with the standard deviations of the convention.
      FitResult shownResult = result;
      shownResult.coefficientStdDevs = uncertainty.stdDevs;
      shownResult.confidenceHalfWidths = uncertainty.halfWidths;
      WriteReportBody(report, shownResult, options_.notation);
    } else {
      WriteReportBody(report, result, options_.notation);
    }
    if (!predictions.empty()) {
      WritePredictionTable(report, result.form->dependent, predictions, options_.notation);
    }
    if (options_.table) {
      // The residual table covers every point, from index 0 to data.count.
      WriteResidualTablePage(report, result, data.x, 0, data.count, options_.notation);
    }
    return report.text();
  }

  // --png, --svg: the graph the dialogue draws, into the PNG and SVG files. A graph that cannot
  // be drawn or written is a refusal; the report stays on standard output.
  void DrawGraph(std::string_view shown, const DataSet& data, const FitResult& result,
                 FileOutcome& outcome) const {
    // Without --title, the graph is titled with the equation of the form at the fitted parameter
    // count.
    const std::string title =
        options_.title ? *options_.title
                       : std::string(GraphEquationText(*result.form, result.parameterCount));
    // The defaults are horizontal choice 'B' and adapter "vga". An absent file is passed as an
    // empty name.
    const GraphFileOutcome graph =
        WriteFitGraphFiles(data.x, result, data.count, options_.horizontal.value_or('B'), title,
                           DetectAdapter(options_.adapter.value_or("vga")),
                           {options_.png.value_or(""), options_.svg.value_or("")});
    // The kit's own reports (a support file missing) are warnings.
    outcome.err += ErrorText(options_.png ? *options_.png : *options_.svg, graph.kitReports);
    // A drawing refusal takes precedence: when it is set, the write failures are not reported.
    if (!graph.refusal.empty()) {
      outcome.refused = true;
      outcome.err += ErrorText(shown, {graph.refusal});
    } else if (!graph.writeFailure.empty()) {
      outcome.refused = true;
      // Each line gets only the program prefix, not the data file's name. "a\n" yields one line,
      // because the loop stops once the rest is empty.
      std::string_view failures = graph.writeFailure;  // a line for each file
      while (!failures.empty()) {
        const std::size_t end = failures.find('\n');
        outcome.err += std::string(kProgram) + ": " + std::string(failures.substr(0, end)) + "\n";
        failures = end == std::string_view::npos ? std::string_view{} : failures.substr(end + 1);
      }
    }
  }

  // Shared read-only by Fit calls on any thread; the class keeps no other mutable state.
  const BatchOptions& options_;
  OutputKind output_;
  bool manyFiles_;
};

int UsageFailure(TextChannel& err, std::string_view message) {
  err.Write(std::string(kProgram) + ": " + std::string(message) + "\nTry '" +
            std::string(kProgram) + " --help' for more information.\n");
  // Usage errors write only to err, which the fuzzer checks: standard output stays empty.
  return kBatchUsageError;
}

// Standard output or error through stdio, not iostreams: their start-up costs korval-fit more
// than its whole fit.
class StdioChannel : public TextChannel {
 public:
  explicit StdioChannel(std::FILE* stream) : stream_(stream) {}
  void Write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stream_); }

 private:
  std::FILE* stream_;
};

}  // namespace

int RunBatchCommand(std::span<const std::string_view> arguments, const DataOpener& open,
                    TextChannel& out, TextChannel& err) {
  const auto parsed = ParseBatchCommandLine(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    return UsageFailure(err, error->message);
  }
  const BatchOptions& options = std::get<BatchOptions>(parsed);
  switch (options.action) {
    case BatchAction::kHelp:
      out.Write(BatchUsageText());
      return kBatchDone;
    case BatchAction::kVersion:
      out.Write(std::string(kProgram) + " " + KORVAL_VERSION + "\n");
      return kBatchDone;
    case BatchAction::kFit:
      break;
  }
  const std::vector<std::string>& files = options.dataFiles;
  // The header is written once, before any file, with a file column when there are several files.
  if (OutputKindOf(options) == OutputKind::kCsv) {
    out.Write(ResidualCsvHeader(options.form->dependent, files.size() > 1));
  }
  const FileFitter fitter(options);
  int status = kBatchDone;
  RunInOrder<FileOutcome>(
      files.size(), options.jobs > 0 ? options.jobs : ProcessorCount(),
      [&](std::size_t i) {
        // Catching bad_alloc here refuses only the file that ran out of memory; the other files
        // are still fitted.
        try {
          const std::unique_ptr<ByteSource> source = open(files[i]);
          return fitter.Fit(files[i], *source);
        } catch (const std::bad_alloc&) {
          return FileOutcome{
              true, {}, std::string(kProgram) + ": " + files[i] + ": out of memory\n"};
        }
      },
      [&](FileOutcome&& outcome) {
        out.Write(outcome.out);
        err.Write(outcome.err);
        // The status only moves from done to refused, never back, so one refused file decides the
        // exit status.
        if (outcome.refused) status = kBatchRefused;
      });
  return status;
}

int RunKorvalFit(int argc, char** argv) {
  UseOneHeapForAllThreads();
  // argv[0], the program name, is dropped: the parser sees only the arguments.
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  StdioChannel out(stdout);
  StdioChannel err(stderr);
  const auto open = [](const std::string& name) -> std::unique_ptr<ByteSource> {
    if (name == "-") return std::make_unique<InputFile>(InputFile::StandardInput());
    return std::make_unique<InputFile>(name);
  };
  const int status = RunBatchCommand(arguments, open, out, err);
  // A failed flush of standard output turns a finished run into kBatchRefused; refusal and usage
  // statuses are kept as they are.
  if (std::fflush(stdout) != 0 && status == kBatchDone) {
    std::perror("korval-fit: standard output");
    return kBatchRefused;
  }
  return status;
}

}  // namespace korval
