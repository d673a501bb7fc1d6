#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "fit/fit_result.h"

namespace korval {

// Rows 1..kMaxPoints, columns 1..kMaxParameters (row and column 0 unused).
using BasisMatrix = std::array<std::array<double, kMaxParameters + 1>, kMaxPoints + 1>;

// The residual table variant of a form: the space of its dependent values.
enum class DependentSpace { kY, kLnY, kReciprocalY };

// The line of the form menu (after ten blanks), e.g. "A.  Y = A  + BX".
std::string_view FormMenuLine(char form);
// The equation text of the report heading and of the graph's standard title; forms A and B go
// by parameterCount.
std::string_view ReportEquationText(char form, int parameterCount);
std::string_view GraphEquationText(char form, int parameterCount);
DependentSpace DependentSpaceOf(char form);

// True for the letters 'A' to 'J'.
constexpr bool IsFunctionalForm(char form) {
  return form >= 'A' && form <= 'J';
}
// The number of coefficients of a form: 3 for F and H, 2 for the others; 0 for B, whose
// number follows from the chosen degree.
int FixedParameterCount(char form);

// Transforms dependentValues[1..count] in place (Ln Y for D, E, F; 1/Y for G), fills the basis
// rows and sets parameterCount (left alone for form B). Never called for form C.
void BuildBasis(char form, const DataSet::Values& x, int count,
                FitResult::PointValues& dependentValues, BasisMatrix& basis,
                std::int16_t& parameterCount);

// The fitted model at x, in the space of the dependent values.
double ModelValue(char form, int parameterCount, const FitResult::Coefficients& coefficients,
                  double x);

}  // namespace korval
