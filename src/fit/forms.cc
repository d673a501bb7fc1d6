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

// Powers of x by repeated multiplication.
void PolynomialBasis(double x, int parameterCount, BasisRow& row) {
  const auto n = static_cast<std::size_t>(parameterCount);
  row[0] = 1;
  for (std::size_t j = 1; j < n; ++j) row[j] = row[j - 1] * x;
}

double PolynomialValue(const FitResult::Coefficients& c, int parameterCount, double x) {
  const auto n = static_cast<std::size_t>(parameterCount);
  double sum = 0;
  double power = 1;
  for (std::size_t j = 0; j < n; ++j) {
    sum += c[j] * power;
    power *= x;
  }
  return sum;
}

// A + B X' for X' = X (D, G) and X' = 1/X (E, I).
void LineBasis(double x, int, BasisRow& row) {
  row[0] = 1;
  row[1] = x;
}
double LineValue(const FitResult::Coefficients& c, int, double x) {
  return c[0] + c[1] * x;
}
void ReciprocalBasis(double x, int, BasisRow& row) {
  row[0] = 1;
  row[1] = 1 / x;
}
double ReciprocalValue(const FitResult::Coefficients& c, int, double x) {
  return c[0] + c[1] / x;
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
     .basis = PolynomialBasis,
     .model = PolynomialValue},
    {.letter = 'B',
     .menuLine = "B.  Y = A POLYNOMIAL IN X (MAXIMUM POWER OF X = 5)",
     .equation = {},
     .equationsByCount = kPolynomialEquations,
     .parameterCount = 0,
     .dependent = DependentSpace::kY,
     .method = FitMethod::kLinear,
     .basis = PolynomialBasis,
     .model = PolynomialValue},
    {.letter = 'C',
     .menuLine = "C.  Y = A*Exp(BX)",
     .equation = "Y = A Exp(BX)",
     .parameterCount = 2,
     .dependent = DependentSpace::kY,
     .method = FitMethod::kExponential,
     .model = [](const FitResult::Coefficients& c, int,
                 double x) { return c[0] * std::exp(c[1] * x); },
     .domain = {.yPositive = true}},
    {.letter = 'D',
     .menuLine = "D.  Ln(Y) = A + BX",
     .equation = "Ln(Y) = A + BX",
     .parameterCount = 2,
     .dependent = DependentSpace::kLnY,
     .method = FitMethod::kLinear,
     .basis = LineBasis,
     .model = LineValue,
     .domain = {.yPositive = true}},
    {.letter = 'E',
     .menuLine = "E.  Ln(Y) = A + B/X",
     .equation = "Ln(Y) = A + B/X",
     .parameterCount = 2,
     .dependent = DependentSpace::kLnY,
     .method = FitMethod::kLinear,
     .basis = ReciprocalBasis,
     .model = ReciprocalValue,
     .domain = {.yPositive = true, .xNonZero = true},
     .horizontal = &kReciprocalX},
    {.letter = 'F',
     .menuLine = "F.  Ln(Y) = A + B/X + C*Ln(X)",
     .equation = "Ln(Y) = A + B/X + C Ln(x)",
     .graphEquation = "Ln(Y) = A + B/X + C Ln(X)",
     .parameterCount = 3,
     .dependent = DependentSpace::kLnY,
     .method = FitMethod::kLinear,
     .basis =
         [](double x, int, BasisRow& row) {
           row[0] = 1;
           row[1] = 1 / x;
           row[2] = std::log(x);
         },
     .model = [](const FitResult::Coefficients& c, int,
                 double x) { return c[0] + c[1] / x + c[2] * std::log(x); },
     .domain = {.yPositive = true, .xPositive = true, .xNonZero = true},
     .horizontal = &kReciprocalX,
     .curveOverDataRange = true},
    {.letter = 'G',
     .menuLine = "G.  1/Y = A + BX",
     .equation = "1/Y = A + BX",
     .parameterCount = 2,
     .dependent = DependentSpace::kReciprocalY,
     .method = FitMethod::kLinear,
     .basis = LineBasis,
     .model = LineValue,
     .domain = {.yNonZero = true}},
    {.letter = 'H',
     .menuLine = "H.  Y = A + BX + C/(X*X)",
     .equation = "Y = A + BX + C/(X^2)",
     .parameterCount = 3,
     .dependent = DependentSpace::kY,
     .method = FitMethod::kLinear,
     .basis =
         [](double x, int, BasisRow& row) {
           row[0] = 1;
           row[1] = x;
           row[2] = 1 / (x * x);
         },
     .model = [](const FitResult::Coefficients& c, int,
                 double x) { return c[0] + c[1] * x + c[2] / (x * x); },
     .domain = {.xNonZero = true}},
    {.letter = 'I',
     .menuLine = "I.  Y = A + B/X",
     .equation = "Y = A + B/X",
     .parameterCount = 2,
     .dependent = DependentSpace::kY,
     .method = FitMethod::kLinear,
     .basis = ReciprocalBasis,
     .model = ReciprocalValue,
     .domain = {.xNonZero = true},
     .horizontal = &kReciprocalX},
    {.letter = 'J',
     .menuLine = "J.  Y = A + B*Ln(x)",
     .equation = "Y = A + B Ln(X)",
     .parameterCount = 2,
     .dependent = DependentSpace::kY,
     .method = FitMethod::kLinear,
     .basis =
         [](double x, int, BasisRow& row) {
           row[0] = 1;
           row[1] = std::log(x);
         },
     .model = [](const FitResult::Coefficients& c, int,
                 double x) { return c[0] + c[1] * std::log(x); },
     .domain = {.xPositive = true},
     .horizontal = &kLnX,
     .curveOverDataRange = true},
};

}  // namespace

std::span<const Form> Forms() {
  return kForms;
}

const Form* FindForm(char letter) {
  for (const Form& form : kForms) {
    if (form.letter == letter) return &form;
  }
  return nullptr;
}

int ParameterCountOf(const Form& form, int chosen) {
  return DegreeDecides(form) ? chosen : form.parameterCount;
}

std::string_view ReportEquationText(const Form& form, int parameterCount) {
  if (form.equationsByCount.empty()) return form.equation;
  const auto last = static_cast<int>(form.equationsByCount.size()) + 1;
  if (parameterCount < 2 || parameterCount > last) return form.equationsByCount.front();
  return form.equationsByCount[static_cast<std::size_t>(parameterCount - 2)];
}

std::string_view GraphEquationText(const Form& form, int parameterCount) {
  if (!form.graphEquation.empty()) return form.graphEquation;
  return ReportEquationText(form, parameterCount);
}

std::string_view BrokenCondition(const Domain& domain, double x, double y) {
  if (domain.yPositive && !(y > 0)) return "Y MUST BE GREATER THAN 0.";
  if (domain.yNonZero && y == 0) return "Y MUST NOT BE 0.";
  if (domain.xPositive && !(x > 0)) return "X MUST BE GREATER THAN 0.";
  if (domain.xNonZero && x == 0) return "X MUST NOT BE 0.";
  return {};
}

void BuildBasis(const Form& form, const DataSet::Values& x, int count,
                FitResult::PointValues& dependentValues, BasisMatrix& basis, int parameterCount) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    double& y = dependentValues[i];
    if (form.dependent == DependentSpace::kLnY) y = std::log(y);
    if (form.dependent == DependentSpace::kReciprocalY) y = 1 / y;
    form.basis(x[i], parameterCount, basis[i]);
  }
}

double ModelValue(const Form& form, int parameterCount, const FitResult::Coefficients& coefficients,
                  double x) {
  return form.model(coefficients, parameterCount, x);
}

}  // namespace korval
