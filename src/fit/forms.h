#pragma once

#include <array>
#include <span>
#include <string_view>

#include "fit/fit_result.h"

namespace korval {

// The space a form is fitted in: Y itself, Ln Y or 1/Y (the residual table is headed by it).
enum class DependentSpace { kY, kLnY, kReciprocalY };

// Linear least squares on the form's variables, or the iteration of the exponential fit.
enum class FitMethod { kLinear, kExponential };

// A function of X that coefficients of a linear form multiply.
enum class Variable { kX, kReciprocalX, kLnX, kReciprocalXSquared };

// The conditions every point must meet for the transforms of a form to have a value. They are
// checked in this order, and the first one a point breaks is named (see BrokenCondition).
struct Domain {
  bool yPositive = false;  // Y > 0, for Ln Y
  bool yNonZero = false;   // Y not 0, for 1/Y
  bool xPositive = false;  // X > 0, for Ln X
  bool xNonZero = false;   // X not 0, for 1/X
};

// A variable the graph of a form may plot on its horizontal axis instead of X, as choice A of
// the graph dialogue (choice B is X).
struct HorizontalTransform {
  std::string_view choice;  // the text of choice A, e.g. "A.  1/X"
  int indent;               // the blanks before the two choice lines
  double (*apply)(double x);
};

// One functional form: everything the program knows of it.
struct Form {
  char letter;
  std::string_view menuLine;  // the line of the form menu (after ten blanks)
  // The equation of the report heading and of the graph's standard title. A form whose degree
  // decides has one per number of coefficients from 2 instead (equationsByCount).
  std::string_view equation;
  std::span<const std::string_view> equationsByCount = {};
  std::string_view graphEquation = {};  // when the graph's title writes it differently
  int parameterCount;                   // 0: the degree decides (degree + 1)
  DependentSpace dependent;
  FitMethod method;
  // Linear forms: the variables that the coefficients after A multiply. With one, B, C, ...
  // multiply its powers 1, 2, ... (the polynomial, and the straight lines in X, 1/X or Ln X);
  // with two, B multiplies the first and C the second. Empty for the exponential form.
  std::span<const Variable> variables = {};
  Domain domain = {};
  const HorizontalTransform* horizontal = nullptr;  // none: the graph plots X only
  // The graph's curve is sampled over exactly the data's X range, not 7% wider.
  bool curveOverDataRange = false;
};

// The forms in the order of the form menu.
std::span<const Form> Forms();

// The form of a (capital) letter; nullptr when there is none.
const Form* FindForm(char letter);

// Whether the number of coefficients is the chosen degree + 1 (the polynomial).
inline bool DegreeDecides(const Form& form) {
  return form.parameterCount == 0;
}

// The number of coefficients of a fit: the form's own, or `chosen` (degree + 1) for a form
// whose degree decides.
int ParameterCountOf(const Form& form, int chosen);

// The equation texts of the report heading and of the graph's standard title for a fit with
// `parameterCount` coefficients.
std::string_view ReportEquationText(const Form& form, int parameterCount);
std::string_view GraphEquationText(const Form& form, int parameterCount);

// Only a linear fit gives the standard deviations, the confidence intervals and the
// correlation; the exponential fit gives the residual sum alone.
inline bool HasStatistics(const Form& form) {
  return form.method == FitMethod::kLinear;
}

// The condition of the domain that point (x, y) breaks first, e.g. "X MUST NOT BE 0."; an
// empty text when it breaks none.
std::string_view BrokenCondition(const Domain& domain, double x, double y);

// The variable at x. In long double, so that the variable less its centre keeps the digits
// of X however close together the points lie.
long double VariableValue(Variable variable, double x);

// Transforms the dependent values of the `count` points into the form's dependent space in
// place.
void TransformDependentValues(const Form& form, int count, FitResult::PointValues& values);

}  // namespace korval
