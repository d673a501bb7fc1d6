/*
 * Writes the plain-text fit report to a text channel. WriteReportBody prints the heading, the
 * equation, a coefficient table and the summary lines. WriteResidualTablePage prints one page of
 * residual rows under the heading that ResidualTableHeading picks from the form's dependent space.
 * The statistics columns and lines appear only when HasStatistics holds for the fitted form.
 * Numbers go through FormatColumnValue in the caller's notation, so they fill 13-character
 * columns; only the correlation is always fixed point with 8 decimals in 11 characters.
 */
#include "report/fit_report.h"

#include <algorithm>
#include <string>

#include "fit/fit_statistics.h"
#include "fit/forms.h"
#include "ui/number_format.h"

namespace korval {
namespace {

// Width of the correlation field; "undefined" is padded to the same width, so the sentence around
// it keeps its layout.
constexpr int kCorrelationWidth = 11;
// Coefficient j is labelled with the j-th letter, so index 0 is A.
constexpr char kCoefficientLetters[] = "ABCDEF";

// Fixed point in both notations; "undefined" in the same field when it has no value.
std::string FormatCorrelation(const FitResult& result) {
  // Fixed point even in scientific notation, e.g. 0.99871234 becomes "0.99871234" with one leading
  // space to fill 11 characters.
  if (HasCorrelation(result)) return FormatFixed(result.correlation, kCorrelationWidth, 8);
  constexpr std::string_view kUndefined = "undefined";
  // Pads 11 - 9 = 2 spaces in front of "undefined".
  return std::string(kCorrelationWidth - kUndefined.size(), ' ') + std::string(kUndefined);
}

}  // namespace

void WriteReportBody(TextChannel& out, const FitResult& result, NumberNotation notation) {
  const bool statistics = HasStatistics(*result.form);
  out.WriteLine("THE LEAST SQUARES FIT OF THE DATA TO THE FUNCTIONAL FORM");
  out.WriteLine(ReportEquationText(*result.form, result.parameterCount));
  out.WriteLine("GIVES THE FOLLOWING VALUES OF THE PARAMETERS A, B, etc.");
  out.WriteLine();
  out.WriteLine();
  // Without statistics, only the first two column titles are printed.
  out.WriteLine(statistics
                    ? "COEFFICIENT            VALUE        STANDARD DEVIATION   95% CONFIDENCE "
                      "INTERVAL"
                    : "COEFFICIENT            VALUE        ");
  out.WriteLine();
  for (std::size_t j = 0; j < static_cast<std::size_t>(result.parameterCount); ++j) {
    // Each row is 5 spaces, the letter, 13 spaces and the 13-character value; changing these gaps
    // shifts the values against the heading above.
    std::string line = std::string(5, ' ') + kCoefficientLetters[j] + std::string(13, ' ') +
                       FormatColumnValue(result.coefficients[j], notation);
    if (statistics) {
      // The 6- and 12-space gaps place the standard deviation and the half-width under their
      // titles in the statistics heading.
      line += std::string(6, ' ') + FormatColumnValue(result.coefficientStdDevs[j], notation);
      line += std::string(12, ' ') + FormatColumnValue(result.confidenceHalfWidths[j], notation);
    }
    out.WriteLine(line);
  }
  out.WriteLine();
  out.WriteLine();
  if (statistics) {
    out.WriteLine("The standard deviation of the points is " +
                  FormatColumnValue(result.pointStdDev, notation) + ".");
    out.WriteLine("The correlation coefficient for the fit is " + FormatCorrelation(result) + ".");
  }
  // This line is written with or without statistics; the 6 decimals apply only in decimal
  // notation, since FormatColumnValue ignores them for scientific.
  out.WriteLine("The sum of the squares of the residuals is " +
                FormatColumnValue(result.residualSumOfSquares, notation, 6));
  out.WriteLine();
}

// kY breaks out to the Y heading after the switch, which is also what any other value gets.
std::string_view ResidualTableHeading(DependentSpace space) {
  switch (space) {
    case DependentSpace::kLnY:
      return "     X                 Ln Y(Exp)             Ln Y(Calc)     Ln Y(Calc)-Ln Y(Exp) ";
    case DependentSpace::kReciprocalY:
      return "     X                  1/Y(Exp)              1/Y(Calc)     1/Y(Calc) - 1/Y(Exp) ";
    case DependentSpace::kY:
      break;
  }
  return "     X                   Y(Exp)                Y(Calc)          Y(Calc) - Y(Exp) ";
}

// first and end are point indices used without bounds checks, so end must not exceed the size of x
// or of the result's value arrays.
void WriteResidualTablePage(TextChannel& out, const FitResult& result, const DataSet::Values& x,
                            int first, int end, NumberNotation notation) {
  out.WriteLine(ResidualTableHeading(result.form->dependent));
  for (auto i = static_cast<std::size_t>(first); i < static_cast<std::size_t>(end); ++i) {
    // Layout: X, 9 spaces, dependent value, 9 spaces, calculated value, 7 spaces, difference.
    out.WriteLine(FormatColumnValue(x[i], notation) + std::string(9, ' ') +
                  FormatColumnValue(result.dependentValues[i], notation) + std::string(9, ' ') +
                  FormatColumnValue(result.calculatedValues[i], notation) + std::string(7, ' ') +
                  FormatColumnValue(result.differences[i], notation));
  }
}

}  // namespace korval
