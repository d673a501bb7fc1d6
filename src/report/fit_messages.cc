/*
 * Builds the upper-case text lines that explain a refused data set, a failed fit, untrustworthy
 * digits or how an exponential iteration ended. DataRefusalMessage sends each kind of refusal to
 * its own Message overload through std::visit. The other functions map a status or a result to
 * fixed lines and give an empty list when there is nothing to tell.
 */
#include "report/fit_messages.h"

#include <cmath>
#include <cstdint>
#include <variant>

#include "fit/exponential_fit.h"
#include "ui/number_format.h"

namespace korval {
namespace {

constexpr char kCoefficientLetters[] = "ABCDEF";

// A number as the report's scientific form writes it, without the blank of a positive sign.
std::string Shown(double value) {
  // A positive number's leading blank is removed, so a phrase like "X = " is not followed by two
  // blanks.
  std::string text = FormatScientific(value, 13);
  return text.front() == ' ' ? text.substr(1) : text;
}

std::string Points(int count) {
  // 0 gives "NO POINTS", 1 gives "1 POINT" and 2 gives "2 POINTS".
  if (count == 0) return "NO POINTS";
  return FormatInteger(count) + (count == 1 ? " POINT" : " POINTS");
}

MessageLines Message(const TooFewPoints& refusal) {
  return {"THIS FUNCTIONAL FORM HAS " + FormatInteger(refusal.needed) +
              " COEFFICIENTS, BUT THE DATA SET HAS " + Points(refusal.count) + ".",
          "A FIT TO IT NEEDS AT LEAST " + FormatInteger(refusal.needed) + " POINTS."};
}

MessageLines Message(const PointOutsideDomain& refusal) {
  // The index counts from 0 and the message counts from 1. The addition is done in 64 bits so it
  // cannot overflow.
  const auto number = static_cast<std::int64_t>(refusal.index) + 1;  // as the listing numbers it
  return {"POINT " + FormatInteger(number) + " (X = " + Shown(refusal.x) +
              ", Y = " + Shown(refusal.y) + ") IS OUTSIDE THE DOMAIN",
          "OF THIS FUNCTIONAL FORM: " + std::string(refusal.condition)};
}

MessageLines Message(const NegativeWeight& refusal) {
  const auto number = static_cast<std::int64_t>(refusal.index) + 1;
  return {"POINT " + FormatInteger(number) + " (X = " + Shown(refusal.x) +
              ", Y = " + Shown(refusal.y) + ") HAS A NEGATIVE WEIGHT,",
          Shown(refusal.weight) + ". A WEIGHT MUST BE 0 OR GREATER."};
}

MessageLines Message(const AllXEqual& refusal) {
  return {"ALL POINTS HAVE THE SAME VALUE OF X (" + Shown(refusal.x) + ").",
          "AN EXPONENTIAL FIT NEEDS AT LEAST TWO DIFFERENT VALUES OF X."};
}

MessageLines Message(const XTooClose&) {
  return {"THE VALUES OF X DIFFER TOO LITTLE, FOR THEIR SIZE, TO START AN", "EXPONENTIAL FIT."};
}

}  // namespace

MessageLines DataRefusalMessage(const DataRefusal& refusal) {
  // The overload is chosen by the type the variant holds. Any new kind of refusal needs its own
  // Message overload, or this call fails to compile.
  return std::visit([](const auto& reason) { return Message(reason); }, refusal);
}

MessageLines DegreeTooLargeMessage() {
  return {"YOUR CHOICE FOR THE MAXIMUM POWER OF X IN THE POLYNOMIAL IS TOO LARGE FOR",
          "THE NUMBER OF POINTS IN YOUR DATA SET.  REDUCE IT TO AT LEAST ONE LESS THAN",
          "THE NUMBER OF POINTS IN YOUR DATA SET."};
}

MessageLines FitStatusMessage(FitStatus status) {
  switch (status) {
    case FitStatus::kSingularWhileScanning:
      return {"ERROR: Matrix is Singular."};
    case FitStatus::kSingularByPivotCounts:
      return {"ERROR: Matrix is singular."};
    case FitStatus::kNumberTooLarge:
      return {"THE FIT COULD NOT BE COMPLETED: A NUMBER TOO LARGE FOR THE PROGRAM",
              "(> 1.7E+308) AROSE."};
    case FitStatus::kInvalidOperation:
      return {"THE FIT COULD NOT BE COMPLETED: AN INVALID OPERATION (SUCH AS 0/0) GAVE A",
              "RESULT THAT IS NOT A NUMBER."};
    case FitStatus::kFitted:
      break;
  }
  // kFitted, and any value not listed, gives no lines.
  return {};
}

MessageLines DigitsInDoubtMessage(const FitResult& result) {
  if (!DigitsInDoubt(result)) return {};
  MessageLines lines = {
      "THE DATA DO NOT ALLOW ALL THE DIGITS THE REPORT PRINTS. ROUNDING ERRORS MAY",
      "CHANGE THESE COEFFICIENTS BY AS MUCH AS THE GIVEN FRACTION OF THEIR VALUE:"};
  // Only coefficients whose error is above kLargestTrustedRelativeError are listed, three to a
  // line. A new line is opened before the 1st, 4th and 7th entry.
  constexpr int kPerLine = 3;
  int onLine = 0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(result.parameterCount); ++j) {
    const double error = result.estimatedRelativeErrors[j];
    if (error <= kLargestTrustedRelativeError) continue;
    if (onLine++ % kPerLine == 0) lines.emplace_back();
    const std::string value = std::isinf(error) ? "NO DIGIT" : Shown(error);
    // The index also picks the letter from A to F, so parameterCount must not exceed six.
    lines.back() += "     " + std::string(1, kCoefficientLetters[j]) + "  " + value;
  }
  return lines;
}

MessageLines IterationEndMessage(IterationEnd end) {
  switch (end) {
    case IterationEnd::kZeroSlope:
      return {"ERROR IN EXPONENTIAL FITTING PROCEDURE; SLOPE = 0.  Procedure terminated with",
              "Exponential Parameter B set equal to 1.0.  Recommend that data be fit to",
              "Functional form ln(Y) = A + BX."};
    case IterationEnd::kNoConvergence: {
      // The same count appears in both lines of the message.
      const std::string most = FormatInteger(kMostExponentialIterations);
      return {"IN EXPONENTIAL FITTING PROCEDURE NO CONVERGENCE WAS OBTAINED IN " + most,
              "ITERATIONS.   Final values after " + most + " iterations returned as results."};
    }
    // Convergence and overflow add no lines here.
    case IterationEnd::kConverged:
    case IterationEnd::kOverflow:
      break;
  }
  return {};
}

}  // namespace korval
