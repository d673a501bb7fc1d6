// The NIST StRD linear regression sets fitted as the report does, compared with the certified
// values in both the relative error and every digit the report prints, and no warning that the
// data do not allow the printed digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fit/fit_run.h"
#include "fit/fit_statistics.h"
#include "support/forms.h"
#include "ui/number_format.h"
#include "ui/number_parse.h"

namespace korval {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The data file: a W or N line, then one "x y" line per point.
DataSet ReadReferenceData(const std::string& name) {
  std::istringstream in(ReadFile(std::string(KORVAL_REFERENCE_DIR) + "/nist/" + name + ".dat"));
  DataSet data;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string x;
    std::string y;
    if (!(fields >> x >> y)) continue;
    const auto i = static_cast<std::size_t>(data.count++);
    data.x[i] = ParseReal(x).value;
    data.y[i] = ParseReal(y).value;
    data.weight[i] = 1;
  }
  return data;
}

// The numbers after "key": in the certified values, one or a bracketed list.
std::vector<double> CertifiedValues(const std::string& json, const std::string& key) {
  std::size_t at = json.find("\"" + key + "\"");
  at = json.find(':', at) + 1;
  const bool list = json.find_first_not_of(" \n", at) == json.find('[', at);
  const std::size_t end = list ? json.find(']', at) : json.find_first_of(",}", at);
  std::string body = json.substr(at, end - at);
  for (char& c : body) {
    if (c == '[' || c == ',') c = ' ';
  }
  std::istringstream numbers(body);
  std::vector<double> values;
  std::string number;
  while (numbers >> number) values.push_back(std::stod(number));
  return values;
}

struct Certified {
  int degree = 0;
  int count = 0;
  std::vector<double> coefficients;
  std::vector<double> coefficientStdDevs;
  double pointStdDev = 0;
  double correlation = 0;
};

Certified ReadCertified(const std::string& name) {
  const std::string json =
      ReadFile(std::string(KORVAL_REFERENCE_DIR) + "/nist/" + name + ".cert.json");
  Certified c;
  c.degree = static_cast<int>(CertifiedValues(json, "degree").at(0));
  c.count = static_cast<int>(CertifiedValues(json, "n").at(0));
  c.coefficients = CertifiedValues(json, "coefficients");
  c.coefficientStdDevs = CertifiedValues(json, "coef_sd");
  c.pointStdDev = CertifiedValues(json, "residual_sd").at(0);
  c.correlation = std::sqrt(CertifiedValues(json, "r_squared").at(0));
  return c;
}

// Quantities whose printed digits cannot all agree, and why (checked by their own rule below):
// Wampler1 and Wampler2 lie exactly on their polynomials, and every standard deviation is
// certified as 0, while ours may be rounding noise (below 3E-14 of the largest Y). The decimal
// form prints 0.00000 like the certified value; the scientific form may print the noise.
enum class DigitRule { kEvery, kCertifiedZero };

DigitRule RuleFor(const std::string& set, const std::string& quantity) {
  if (set == "Wampler1" || set == "Wampler2") {
    return quantity.starts_with("SD") ? DigitRule::kCertifiedZero : DigitRule::kEvery;
  }
  return DigitRule::kEvery;
}

// The relative error each kind of quantity may have: 10 correct digits in the coefficients, 12
// in their standard deviations, 13 in the standard deviation of the points.
constexpr double kCoefficientTolerance = 1e-10;
constexpr double kStdDevTolerance = 1e-12;
constexpr double kPointStdDevTolerance = 1e-13;

double LargestMagnitude(const DataSet::Values& values, int count) {
  double largest = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    largest = std::max(largest, std::fabs(values[i]));
  }
  return largest;
}

// Our value agrees with the certified one to the relative `tolerance` and prints the same
// digits in both notations of the report, apart from the cases explained above.
void ExpectReportedAlike(double ours, double certified, double tolerance, DigitRule rule,
                         double largestY, const std::string& what) {
  SCOPED_TRACE(what);
  switch (rule) {
    case DigitRule::kEvery:
      EXPECT_NEAR(ours, certified, tolerance * std::fabs(certified));
      EXPECT_EQ(FormatFixed(ours, 13, 5), FormatFixed(certified, 13, 5));
      EXPECT_EQ(FormatScientific(ours, 13), FormatScientific(certified, 13));
      break;
    case DigitRule::kCertifiedZero:
      ASSERT_EQ(certified, 0);
      EXPECT_LE(ours, 3e-14 * largestY);
      EXPECT_EQ(FormatFixed(ours, 13, 5), FormatFixed(certified, 13, 5));
      break;
  }
}

class NistReference : public testing::TestWithParam<const char*> {};

TEST_P(NistReference, EveryReportedDigitAgrees) {
  const std::string name = GetParam();
  const DataSet data = ReadReferenceData(name);
  const Certified certified = ReadCertified(name);
  ASSERT_EQ(data.count, certified.count);
  const char form = name == "Norris" ? 'A' : 'B';

  FitResult result;
  FitWorkspace workspace;
  ASSERT_EQ(RunFit(data, FormOf(form), certified.degree + 1, result, workspace),
            FitStatus::kFitted);
  ASSERT_EQ(result.parameterCount, certified.degree + 1);
  const double largestY = LargestMagnitude(data.y, data.count);
  for (int j = 0; j < result.parameterCount; ++j) {
    const auto at = static_cast<std::size_t>(j);
    const std::string letter(1, static_cast<char>('A' + j));
    ExpectReportedAlike(result.coefficients[at], certified.coefficients[at], kCoefficientTolerance,
                        RuleFor(name, letter), largestY, letter);
    const std::string sd = "SD of " + letter;
    ExpectReportedAlike(result.coefficientStdDevs[at], certified.coefficientStdDevs[at],
                        kStdDevTolerance, RuleFor(name, sd), largestY, sd);
  }
  ExpectReportedAlike(result.pointStdDev, certified.pointStdDev, kPointStdDevTolerance,
                      RuleFor(name, "SD of points"), largestY, "SD of the points");
  EXPECT_FALSE(DigitsInDoubt(result));
  ASSERT_TRUE(HasCorrelation(result));
  EXPECT_NEAR(result.correlation, certified.correlation, 1e-6 * certified.correlation);
  EXPECT_EQ(FormatFixed(result.correlation, 11, 8), FormatFixed(certified.correlation, 11, 8));
}

INSTANTIATE_TEST_SUITE_P(Sets, NistReference,
                         testing::Values("Norris", "Pontius", "Wampler1", "Wampler2", "Wampler3",
                                         "Wampler4", "Wampler5"),
                         [](const auto& param) { return std::string(param.param); });

}  // namespace
}  // namespace korval
