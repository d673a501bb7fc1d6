#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "ui/text_channel.h"

namespace korval {

// The printer refused the output: a command that failed, a file that could not be written.
class PrinterRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The printer: one print job per listing or report. Text and page ends written during a job
// are collected in order and delivered when the job is finished: piped to a command for a
// destination "|command", otherwise appended to the named file.
class Printer : public TextChannel {
 public:
  explicit Printer(std::string destination) : destination_(std::move(destination)) {}

  // The destination for a KORVAL_PRINTER setting (empty when unset): the setting itself, else
  // "|lp" when lp is on the PATH, else the file korval.prn in the current directory.
  static std::string DestinationFor(const std::string& setting);

  const std::string& destination() const { return destination_; }

  // Text of the current job.
  void Write(std::string_view text) override { job_ += text; }
  // The page end: a form feed and a line end, after the page's lines.
  void EndPage() { job_ += "\f\r\n"; }
  // Delivers the job and starts a new, empty one. Throws PrinterRefused; the job is dropped
  // either way. A job with no text delivers nothing.
  void FinishJob();

 private:
  std::string destination_;
  std::string job_;
};

}  // namespace korval
