#include "fit/forms.h"

#include <cmath>

namespace korval {
namespace {

// The polynomial texts, indexed by parameterCount - 2.
constexpr std::string_view kPolynomialTexts[] = {
    "Y = A + B*X",
    "Y = A + B*X + C*X^2",
    "Y = A + B*X + C*X^2 + D*X^3",
    "Y = A + B*X + C*X^2 + D*X^3 + E*X^4",
    "Y = A + B*X + C*X^2 + D*X^3 + E*X^4 + F*X^5",
};

std::string_view PolynomialText(int parameterCount) {
  if (parameterCount < 2 || parameterCount > kMaxParameters) return kPolynomialTexts[0];
  return kPolynomialTexts[parameterCount - 2];
}

// Equation texts shared by the report and the graph (forms C to J but F).
std::string_view CommonEquationText(char form) {
  switch (form) {
    case 'C':
      return "Y = A Exp(BX)";
    case 'D':
      return "Ln(Y) = A + BX";
    case 'E':
      return "Ln(Y) = A + B/X";
    case 'G':
      return "1/Y = A + BX";
    case 'H':
      return "Y = A + BX + C/(X^2)";
    case 'I':
      return "Y = A + B/X";
    case 'J':
      return "Y = A + B Ln(X)";
    default:
      return {};
  }
}

}  // namespace

std::string_view FormMenuLine(char form) {
  switch (form) {
    case 'A':
      return "A.  Y = A  + BX";
    case 'B':
      return "B.  Y = A POLYNOMIAL IN X (MAXIMUM POWER OF X = 5)";
    case 'C':
      return "C.  Y = A*Exp(BX)";
    case 'D':
      return "D.  Ln(Y) = A + BX";
    case 'E':
      return "E.  Ln(Y) = A + B/X";
    case 'F':
      return "F.  Ln(Y) = A + B/X + C*Ln(X)";
    case 'G':
      return "G.  1/Y = A + BX";
    case 'H':
      return "H.  Y = A + BX + C/(X*X)";
    case 'I':
      return "I.  Y = A + B/X";
    case 'J':
      return "J.  Y = A + B*Ln(x)";
    default:
      return {};
  }
}

std::string_view ReportEquationText(char form, int parameterCount) {
  if (form == 'A' || form == 'B') return PolynomialText(parameterCount);
  if (form == 'F') return "Ln(Y) = A + B/X + C Ln(x)";
  return CommonEquationText(form);
}

std::string_view GraphEquationText(char form, int parameterCount) {
  if (form == 'A' || form == 'B') return PolynomialText(parameterCount);
  if (form == 'F') return "Ln(Y) = A + B/X + C Ln(X)";
  return CommonEquationText(form);
}

DependentSpace DependentSpaceOf(char form) {
  switch (form) {
    case 'D':
    case 'E':
    case 'F':
      return DependentSpace::kLnY;
    case 'G':
      return DependentSpace::kReciprocalY;
    default:
      return DependentSpace::kY;
  }
}

int FixedParameterCount(char form) {
  switch (form) {
    case 'F':
    case 'H':
      return 3;
    case 'B':
      return 0;
    default:
      return 2;
  }
}

void BuildBasis(char form, const DataSet::Values& x, int count,
                FitResult::PointValues& dependentValues, BasisMatrix& basis,
                std::int16_t& parameterCount) {
  if (form != 'B') parameterCount = static_cast<std::int16_t>(FixedParameterCount(form));
  const DependentSpace space = DependentSpaceOf(form);
  for (int i = 1; i <= count; ++i) {
    const auto point = static_cast<std::size_t>(i);
    double& y = dependentValues[point];
    if (space == DependentSpace::kLnY) y = std::log(y);
    if (space == DependentSpace::kReciprocalY) y = 1 / y;
    const double xi = x[point];
    auto& row = basis[point];
    row[1] = 1;
    switch (form) {
      case 'A':
      case 'B':
        // Powers by repeated multiplication.
        for (int j = 2; j <= parameterCount; ++j) {
          row[static_cast<std::size_t>(j)] = row[static_cast<std::size_t>(j - 1)] * xi;
        }
        break;
      case 'D':
      case 'G':
        row[2] = xi;
        break;
      case 'E':
      case 'I':
        row[2] = 1 / xi;
        break;
      case 'F':
        row[2] = 1 / xi;
        row[3] = std::log(xi);
        break;
      case 'H':
        row[2] = xi;
        row[3] = 1 / (xi * xi);
        break;
      case 'J':
        row[2] = std::log(xi);
        break;
      default:
        break;
    }
  }
}

double ModelValue(char form, int parameterCount, const FitResult::Coefficients& coefficients,
                  double x) {
  const double a = coefficients[1];
  const double b = coefficients[2];
  const double c = coefficients[3];
  switch (form) {
    case 'A':
    case 'B': {
      double sum = 0;
      double power = 1;
      for (int j = 1; j <= parameterCount; ++j) {
        sum += coefficients[static_cast<std::size_t>(j)] * power;
        power *= x;
      }
      return sum;
    }
    case 'C':
      return a * std::exp(b * x);
    case 'D':
    case 'G':
      return a + b * x;
    case 'E':
    case 'I':
      return a + b / x;
    case 'F':
      return a + b / x + c * std::log(x);
    case 'H':
      return a + b * x + c / (x * x);
    case 'J':
      return a + b * std::log(x);
    default:
      return 0;
  }
}

}  // namespace korval
