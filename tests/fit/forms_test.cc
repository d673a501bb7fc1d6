/*
 * Checks the table of fitting forms and the helpers built on it. Each form is looked up by letter
 * and compared with fixed strings: its menu line, its report and graph equation texts, and its
 * dependent space. Every entry of Forms() is checked for completeness. BuildBasis is checked on
 * one point at X = 2, Y = 4, and ModelValue on fixed coefficients at X = 2.
 */
#include "fit/forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fit/scaled_model.h"
#include "support/classic_fit.h"
#include "support/forms.h"

namespace korval {
namespace {

TEST(Forms, MenuLinesAndEquationTexts) {
  const struct {
    char form;
    int parameterCount;
    const char* menu;
    const char* report;
    const char* graph;
    DependentSpace space;
  } cases[] = {
      {'A', 2, "A.  Y = A  + BX", "Y = A + B*X", "Y = A + B*X", DependentSpace::kY},
      {'B', 2, "B.  Y = A POLYNOMIAL IN X (MAXIMUM POWER OF X = 5)", "Y = A + B*X", "Y = A + B*X",
       DependentSpace::kY},
      {'B', 4, "B.  Y = A POLYNOMIAL IN X (MAXIMUM POWER OF X = 5)", "Y = A + B*X + C*X^2 + D*X^3",
       "Y = A + B*X + C*X^2 + D*X^3", DependentSpace::kY},
      {'B', 6, "B.  Y = A POLYNOMIAL IN X (MAXIMUM POWER OF X = 5)",
       "Y = A + B*X + C*X^2 + D*X^3 + E*X^4 + F*X^5", "Y = A + B*X + C*X^2 + D*X^3 + E*X^4 + F*X^5",
       DependentSpace::kY},
      {'C', 2, "C.  Y = A*Exp(BX)", "Y = A Exp(BX)", "Y = A Exp(BX)", DependentSpace::kY},
      {'D', 2, "D.  Ln(Y) = A + BX", "Ln(Y) = A + BX", "Ln(Y) = A + BX", DependentSpace::kLnY},
      {'E', 2, "E.  Ln(Y) = A + B/X", "Ln(Y) = A + B/X", "Ln(Y) = A + B/X", DependentSpace::kLnY},
      {'F', 3, "F.  Ln(Y) = A + B/X + C*Ln(X)", "Ln(Y) = A + B/X + C Ln(x)",
       "Ln(Y) = A + B/X + C Ln(X)", DependentSpace::kLnY},
      {'G', 2, "G.  1/Y = A + BX", "1/Y = A + BX", "1/Y = A + BX", DependentSpace::kReciprocalY},
      {'H', 3, "H.  Y = A + BX + C/(X*X)", "Y = A + BX + C/(X^2)", "Y = A + BX + C/(X^2)",
       DependentSpace::kY},
      {'I', 2, "I.  Y = A + B/X", "Y = A + B/X", "Y = A + B/X", DependentSpace::kY},
      {'J', 2, "J.  Y = A + B*Ln(x)", "Y = A + B Ln(X)", "Y = A + B Ln(X)", DependentSpace::kY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.form) + " " + std::to_string(c.parameterCount));
    const Form& form = FormOf(c.form);
    EXPECT_EQ(form.menuLine, c.menu);
    EXPECT_EQ(ReportEquationText(form, c.parameterCount), c.report);
    EXPECT_EQ(GraphEquationText(form, c.parameterCount), c.graph);
    EXPECT_EQ(form.dependent, c.space);
    // Only form B takes its count from the request: any other form keeps its own count, so asking
    // for 4 still returns c.parameterCount.
    if (c.form != 'B') {
      EXPECT_EQ(form.parameterCount, c.parameterCount);
      EXPECT_EQ(ParameterCountOf(form, 4), c.parameterCount);
    } else {
      EXPECT_EQ(ParameterCountOf(form, c.parameterCount), c.parameterCount);
    }
  }
  // The menu holds the ten forms in the order of their letters.
  std::string letters;
  // Forms() yields the entries in menu order, so the joined letters show both which forms exist
  // and their order.
  for (const Form& form : Forms()) letters += form.letter;
  EXPECT_EQ(letters, "ABCDEFGHIJ");
}

// What the rest of the program relies on of every entry, so that a new form cannot leave out
// what its fit, its report or its graph needs.
TEST(Forms, EveryEntryIsComplete) {
  std::string letters;
  for (const Form& form : Forms()) {
    SCOPED_TRACE(form.letter);
    EXPECT_EQ(letters.find(form.letter), std::string::npos) << "letter used twice";
    letters += form.letter;
    // Every menu line opens with the letter, a period and two spaces, as in "A.  Y = A  + BX".
    EXPECT_EQ(form.menuLine.substr(0, 4), std::string(1, form.letter) + ".  ");
    // A linear form has one or two variables; the exponential none.
    EXPECT_EQ(form.variables.empty(), form.method != FitMethod::kLinear);
    EXPECT_LE(form.variables.size(), 2u);
    // Two variables occur only with three coefficients: the constant column plus one per variable,
    // as form H's row 1, X, 1/X^2 shows.
    EXPECT_TRUE(form.variables.size() != 2 || form.parameterCount == 3);
    // A form whose degree decides has one equation per count from 2 to kMaxParameters. Any other
    // form has one equation and a fixed count in that range.
    if (DegreeDecides(form)) {
      EXPECT_EQ(form.equationsByCount.size(), static_cast<std::size_t>(kMaxParameters - 1));
    } else {
      EXPECT_FALSE(form.equation.empty());
      EXPECT_GE(form.parameterCount, 2);
      EXPECT_LE(form.parameterCount, kMaxParameters);
    }
    // The transform of Y needs its condition on Y.
    EXPECT_TRUE(form.dependent != DependentSpace::kLnY || form.domain.yPositive);
    EXPECT_TRUE(form.dependent != DependentSpace::kReciprocalY || form.domain.yNonZero);
  }
}

// Basis rows (from the form's variables, as the classic method builds them) and transformed
// values for one point, X = 2 and Y = 4.
TEST(Forms, BuildBasisRowsAndTransforms) {
  const double ln2 = std::log(2.0);
  const double ln4 = std::log(4.0);
  const struct {
    char form;
    int parameterCount;
    double dependent;
    double row[4];
  } cases[] = {
      {'A', 2, 4, {1, 2}},       {'B', 4, 4, {1, 2, 4, 8}},    {'D', 2, ln4, {1, 2}},
      {'E', 2, ln4, {1, 0.5}},   {'F', 3, ln4, {1, 0.5, ln2}}, {'G', 2, 0.25, {1, 2}},
      {'H', 3, 4, {1, 2, 0.25}}, {'I', 2, 4, {1, 0.5}},        {'J', 2, 4, {1, ln2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    DataSet::Values x{};
    x[0] = 2;
    FitResult::PointValues dependent{};
    dependent[0] = 4;
    // With a count of 1 only dependent[0] is transformed, so the second slot must come back
    // unchanged.
    dependent[1] = 7;  // beyond count: left alone
    BasisMatrix basis{};
    const Form& form = FormOf(c.form);
    ASSERT_EQ(ParameterCountOf(form, c.parameterCount), c.parameterCount);
    BuildBasis(form, x, 1, dependent, basis, c.parameterCount);
    // BuildBasis replaces Y in place: form G turns 4 into 0.25, forms D, E and F turn it into ln
    // 4, and the forms in Y leave it at 4.
    EXPECT_DOUBLE_EQ(dependent[0], c.dependent);
    EXPECT_EQ(dependent[1], 7);
    const auto n = static_cast<std::size_t>(c.parameterCount);
    for (std::size_t j = 0; j < n; ++j) {
      EXPECT_DOUBLE_EQ(basis[0][j], c.row[j]) << "column " << j;
    }
    EXPECT_EQ(basis[0][n], 0) << "beyond n";
    EXPECT_EQ(basis[1][0], 0) << "beyond count";
  }
}

TEST(Forms, PolynomialRowAtZeroIsOneThenZeros) {
  DataSet::Values x{};
  FitResult::PointValues dependent{};
  BasisMatrix basis{};
  // A zero-filled x with a count of 1 puts one point at X = 0. The row must hold 1 in the constant
  // column and zeros in every power column.
  BuildBasis(FormOf('B'), x, 1, dependent, basis, 6);
  EXPECT_EQ(basis[0][0], 1);
  for (std::size_t j = 1; j < 6; ++j) EXPECT_EQ(basis[0][j], 0);
}

// The model of each form at X = 2 with the coefficients 1.5, -0.5, 2, 0.25 in variables that
// are neither shifted nor scaled (centre 0, scale 1: u is the variable itself).
TEST(Forms, ModelValues) {
  const auto value = [](char letter, int parameterCount) {
    FitResult result;
    result.form = &FormOf(letter);
    result.parameterCount = parameterCount;
    result.scaled.coefficients = {1.5, -0.5, 2, 0.25};
    return ModelValue(result, 2);
  };
  // Each value is in the form's dependent space. For B with four coefficients, 1.5 - 0.5*2 + 2*4 +
  // 0.25*8 gives 10.5. D yields 1.5 - 1 = 0.5 as Ln Y and G yields 0.5 as 1/Y, and neither is
  // transformed back.
  EXPECT_EQ(value('A', 2), 1.5 - 1);
  EXPECT_EQ(value('B', 4), 1.5 - 1 + 8 + 2);
  EXPECT_DOUBLE_EQ(value('C', 2), 1.5 * std::exp(-1.0));
  EXPECT_EQ(value('D', 2), 0.5);
  EXPECT_EQ(value('E', 2), 1.25);
  EXPECT_DOUBLE_EQ(value('F', 3), 1.25 + 2 * std::log(2.0));
  EXPECT_EQ(value('G', 2), 0.5);
  EXPECT_EQ(value('H', 3), 0.5 + 0.5);
  EXPECT_EQ(value('I', 2), 1.25);
  EXPECT_DOUBLE_EQ(value('J', 2), 1.5 - 0.5 * std::log(2.0));
}

}  // namespace
}  // namespace korval
