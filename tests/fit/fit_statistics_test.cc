/*
 * Checks StudentT95 against a table of 95 percent t values printed to six decimals, and checks
 * that Power gives exactly the exponential of the exponent times the logarithm.
 */
#include "fit/fit_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/number_format.h"

namespace korval {
namespace {

TEST(FitStatistics, StudentT95MatchesItsTable) {
  const struct {
    int nu;
    const char* t;  // to six places
  } table[] = {
      {1, "12.669026"}, {2, "4.303312"},  {3, "3.182483"},   {4, "2.776441"},   {5, "2.570575"},
      {6, "2.446905"},  {8, "2.305998"},  {10, "2.228133"},  {20, "2.085959"},  {30, "2.042268"},
      {40, "2.021071"}, {64, "1.997725"}, {100, "1.983967"}, {198, "1.972013"},
  };
  for (const auto& row : table) EXPECT_EQ(FormatFixed(StudentT95(row.nu), 0, 6), row.t) << row.nu;
}

TEST(FitStatistics, PowerIsExpOfScaledLog) {
  EXPECT_EQ(Power(1, 6), 1);
  // The equality is exact, so Power(3, 4) must take the exp-of-log path; its result need not be
  // exactly 81.
  EXPECT_EQ(Power(3, 4), std::exp(4 * std::log(3.0)));
  EXPECT_NEAR(Power(10, 5), 1e5, 1e-9);
}

}  // namespace
}  // namespace korval
