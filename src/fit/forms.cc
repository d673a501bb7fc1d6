/*
 * Holds the table of functional forms in menu order and the functions that read it: lookup by
 * letter, the number of coefficients, the report and graph equation texts, the domain check of a
 * point, and the transforms into a form's variables and dependent space. Every span and pointer in
 * a Form refers to a static array or transform here, so each stays valid for the whole run.
 */
#include "fit/forms.h"

#include <cmath>

namespace korval {
namespace {

// The polynomial texts, indexed by parameterCount - 2.
constexpr std::string_view kPolynomialEquations[] = {
    "Y = A + B*X",
    "Y = A + B*X + C*X^2",
    "Y = A + B*X + C*X^2 + D*X^3",
    "Y = A + B*X + C*X^2 + D*X^3 + E*X^4",
    "Y = A + B*X + C*X^2 + D*X^3 + E*X^4 + F*X^5",
};

// The variables of the linear forms.
constexpr Variable kOfX[] = {Variable::kX};
constexpr Variable kOfReciprocalX[] = {Variable::kReciprocalX};
constexpr Variable kOfLnX[] = {Variable::kLnX};
// With two variables B multiplies the first and C the second, so this order fixes the
// coefficients: for form F, B goes with 1/X and C with Ln X.
constexpr Variable kOfReciprocalXAndLnX[] = {Variable::kReciprocalX, Variable::kLnX};
constexpr Variable kOfXAndReciprocalXSquared[] = {Variable::kX, Variable::kReciprocalXSquared};

// Y in a dependent space: Y, Ln Y or 1/Y.
double DependentValue(DependentSpace space, double y) {
  // Ln of a nonpositive Y or 1/0 would give NaN or infinity; the Domain of each Ln Y or 1/Y form
  // makes CheckFitData refuse such points first.
  switch (space) {
    case DependentSpace::kLnY:
      return std::log(y);
    case DependentSpace::kReciprocalY:
      return 1 / y;
    case DependentSpace::kY:
      break;
  }
  return y;
}

constexpr HorizontalTransform kReciprocalX = {"A.  1/X", 37, [](double x) { return 1.0 / x; }};
constexpr HorizontalTransform kLnX = {"A.  Ln(X)", 36, [](double x) { return std::log(x); }};

// The forms in menu order. A new form is one more entry; everything else (the form menu, the
// fit, the report, the JSON, the graph, korval-fit's options and help) reads it from here. The
// form menu was laid out for ten: with more it no longer fits the 25 rows of the screen.
constexpr Form kForms[] = {
    {.letter = 'A',
     .menuLine = "A.  Y = A  + BX",
     .equation = kPolynomialEquations[0],
     .parameterCount = 2,
     .dependent = DependentSpace::kY,
     .method = FitMethod::kLinear,
     .variables = kOfX},
    {.letter = 'B',
     .menuLine = "B.  Y = A POLYNOMIAL IN X (MAXIMUM POWER OF X = 5)",
     .equation = {},
     .equationsByCount = kPolynomialEquations,
     .parameterCount = 0,
     .dependent = DependentSpace::kY,
     .method = FitMethod::kLinear,
     .variables = kOfX},
    {.letter = 'C',
     .menuLine = "C.  Y = A*Exp(BX)",
     .equation = "Y = A Exp(BX)",
     .parameterCount = 2,
     .dependent = DependentSpace::kY,
     .method = FitMethod::kExponential,
     .domain = {.yPositive = true}},
    {.letter = 'D',
     .menuLine = "D.  Ln(Y) = A + BX",
     .equation = "Ln(Y) = A + BX",
     .parameterCount = 2,
     .dependent = DependentSpace::kLnY,
     .method = FitMethod::kLinear,
     .variables = kOfX,
     .domain = {.yPositive = true}},
    {.letter = 'E',
     .menuLine = "E.  Ln(Y) = A + B/X",
     .equation = "Ln(Y) = A + B/X",
     .parameterCount = 2,
     .dependent = DependentSpace::kLnY,
     .method = FitMethod::kLinear,
     .variables = kOfReciprocalX,
     .domain = {.yPositive = true, .xNonZero = true},
     .horizontal = &kReciprocalX},
    {.letter = 'F',
     .menuLine = "F.  Ln(Y) = A + B/X + C*Ln(X)",
     .equation = "Ln(Y) = A + B/X + C Ln(x)",
     .graphEquation = "Ln(Y) = A + B/X + C Ln(X)",
     .parameterCount = 3,
     .dependent = DependentSpace::kLnY,
     .method = FitMethod::kLinear,
     .variables = kOfReciprocalXAndLnX,
     .domain = {.yPositive = true, .xPositive = true, .xNonZero = true},
     .horizontal = &kReciprocalX,
     .curveOverDataRange = true},
    {.letter = 'G',
     .menuLine = "G.  1/Y = A + BX",
     .equation = "1/Y = A + BX",
     .parameterCount = 2,
     .dependent = DependentSpace::kReciprocalY,
     .method = FitMethod::kLinear,
     .variables = kOfX,
     .domain = {.yNonZero = true}},
    {.letter = 'H',
     .menuLine = "H.  Y = A + BX + C/(X*X)",
     .equation = "Y = A + BX + C/(X^2)",
     .parameterCount = 3,
     .dependent = DependentSpace::kY,
     .method = FitMethod::kLinear,
     .variables = kOfXAndReciprocalXSquared,
     .domain = {.xNonZero = true}},
    {.letter = 'I',
     .menuLine = "I.  Y = A + B/X",
     .equation = "Y = A + B/X",
     .parameterCount = 2,
     .dependent = DependentSpace::kY,
     .method = FitMethod::kLinear,
     .variables = kOfReciprocalX,
     .domain = {.xNonZero = true},
     .horizontal = &kReciprocalX},
    {.letter = 'J',
     .menuLine = "J.  Y = A + B*Ln(x)",
     .equation = "Y = A + B Ln(X)",
     .parameterCount = 2,
     .dependent = DependentSpace::kY,
     .method = FitMethod::kLinear,
     .variables = kOfLnX,
     .domain = {.xPositive = true},
     .horizontal = &kLnX,
     .curveOverDataRange = true},
};

}  // namespace

std::span<const Form> Forms() {
  return kForms;
}

// The match is exact, so a lower-case letter finds nothing and gives nullptr.
const Form* FindForm(char letter) {
  for (const Form& form : kForms) {
    if (form.letter == letter) return &form;
  }
  return nullptr;
}

// Only the polynomial, with parameterCount 0, takes the caller's count, unchecked: degree 2 gives
// 3; every other form ignores chosen.
int ParameterCountOf(const Form& form, int chosen) {
  return DegreeDecides(form) ? chosen : form.parameterCount;
}

std::string_view ReportEquationText(const Form& form, int parameterCount) {
  if (form.equationsByCount.empty()) return form.equation;
  // The largest count with a text: five texts cover counts 2 to 6.
  const auto last = static_cast<int>(form.equationsByCount.size()) + 1;
  // A count outside that range falls back to the straight-line text instead of indexing past the
  // array.
  if (parameterCount < 2 || parameterCount > last) return form.equationsByCount.front();
  return form.equationsByCount[static_cast<std::size_t>(parameterCount - 2)];
}

// Only form F has a graphEquation, writing Ln(X) where its report text has Ln(x).
std::string_view GraphEquationText(const Form& form, int parameterCount) {
  if (!form.graphEquation.empty()) return form.graphEquation;
  return ReportEquationText(form, parameterCount);
}

// Tested in Domain's field order, the first broken condition wins: for form F, X = 0 with Y = 1
// breaks xPositive before xNonZero. The negated comparisons let a NaN fail the greater-than tests.
std::string_view BrokenCondition(const Domain& domain, double x, double y) {
  if (domain.yPositive && !(y > 0)) return "Y MUST BE GREATER THAN 0.";
  if (domain.yNonZero && y == 0) return "Y MUST NOT BE 0.";
  if (domain.xPositive && !(x > 0)) return "X MUST BE GREATER THAN 0.";
  if (domain.xNonZero && x == 0) return "X MUST NOT BE 0.";
  return {};
}

// x is widened first, so the division or log is carried out in long double; kX returns it
// unchanged.
long double VariableValue(Variable variable, double x) {
  const long double t = x;
  switch (variable) {
    case Variable::kReciprocalX:
      return 1 / t;
    case Variable::kLnX:
      return std::log(t);
    case Variable::kReciprocalXSquared:
      return 1 / (t * t);
    case Variable::kX:
      break;
  }
  return t;
}

// A Y-space form returns at once; otherwise each of the first count values is replaced in place,
// so a second call would transform them again.
void TransformDependentValues(const Form& form, int count, FitResult::PointValues& values) {
  if (form.dependent == DependentSpace::kY) return;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    values[i] = DependentValue(form.dependent, values[i]);
  }
}

}  // namespace korval
