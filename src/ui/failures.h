#pragma once

#include <stdexcept>
#include <string>

namespace korval {

// A run-time failure: it ends the program with its number as exit status. Caught once, in the
// program's main line, where the termination handler speaks for it. Bad input is never one.
class RunTimeFailure : public std::runtime_error {
 public:
  RunTimeFailure(int number, std::string place)
      : std::runtime_error("run-time failure " + std::to_string(number) + " at " + place),
        number_(number),
        place_(std::move(place)) {}

  int number() const { return number_; }
  const std::string& place() const { return place_; }

 private:
  int number_;
  std::string place_;
};

// An end of the program that something other than the main menu asks for, without a failure
// (the graphics kit's fatal reports): the program ends with `status`, and the final screen is
// kept visible because it holds a message the user must read.
class ProgramStop : public std::runtime_error {
 public:
  explicit ProgramStop(int status) : std::runtime_error("program stop"), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// The keyboard input has ended for good (standard input at its end): the program ends as if
// the user had quit.
class InputEnded : public std::runtime_error {
 public:
  InputEnded() : std::runtime_error("end of input") {}
};

}  // namespace korval
