#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ui/text_channel.h"

namespace korval {

// The printer refused the output: a command that failed, a file that could not be written, or
// a job the user stopped.
class PrinterRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The printer: one print job per listing or report. Text and page ends written during a job
// are collected in order and delivered when the job is finished: piped to a command for a
// destination "|command", otherwise appended to the named file.
class Printer : public TextChannel {
 public:
  // Asked again and again while a job is on its way: waits at most `wait` for the user and
  // tells whether they asked to stop the job.
  using StopRequest = std::function<bool(std::chrono::milliseconds wait)>;

  explicit Printer(std::string destination) : destination_(std::move(destination)) {}

  // The destination for a KORVAL_PRINTER setting (empty when unset): the setting itself, else
  // "|lp" when lp is on the PATH, else the file korval.prn in the current directory.
  static std::string DestinationFor(const std::string& setting);

  const std::string& destination() const { return destination_; }

  // Text of the current job.
  void Write(std::string_view text) override { job_ += text; }
  // The page end: a form feed and a line end, after the page's lines.
  void EndPage() { job_ += "\f\r\n"; }
  // Delivers the job and starts a new, empty one. A job with no text delivers nothing.
  //
  // Nothing is waited on without asking `stopRequested` meanwhile: a file that takes no more
  // for now (a named pipe, a device) or a command that has not ended. A file is opened without
  // waiting (a named pipe without a reader refuses the job). A command runs through the shell
  // in a process group of its own; one that is stopped, or still running when the program
  // ends, is ended with every process it started.
  //
  // Throws PrinterRefused when the destination refused the job or the user stopped it; the job
  // is dropped either way.
  void FinishJob(const StopRequest& stopRequested);

 private:
  std::string destination_;
  std::string job_;
};

}  // namespace korval
