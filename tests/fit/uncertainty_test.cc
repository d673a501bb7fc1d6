// The covariance of the coefficients under each weight convention, R², and the predictions'
// half-widths, against scipy (tests/reference/scipy, made by its script there).
#include "fit/uncertainty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fit/fit_run.h"
#include "fit/fit_statistics.h"
#include "support/forms.h"
#include "support/json_reader.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

// One scipy case as the tests use it: its JSON, the weighted data built from it, and our fit of
// that data. It is filled once per call of References().
struct Reference {
  JsonValue json;
  DataSet data;
  FitResult result;
};

// Count comes from the "x" array alone, and "y" and "weights" are read at the same indices, so
// each case needs at least as many of them as of "x". Every case is marked weighted, so the
// conventions below all see explicit weights.
DataSet DataOf(const JsonValue& reference) {
  DataSet data;
  data.weighted = true;
  data.count = static_cast<int>(reference["x"].items.size());
  for (std::size_t i = 0; i < static_cast<std::size_t>(data.count); ++i) {
    data.x[i] = reference["x"].items[i].number;
    data.y[i] = reference["y"].items[i].number;
    data.weight[i] = reference["weights"].items[i].number;
  }
  return data;
}

// Every test calls this afresh, so the file is read and every case is refitted once per test. The
// form is the first character of the case's "form" text. EXPECT_EQ rather than ASSERT_EQ keeps a
// case whose fit fails in the list, so later checks on it also report.
std::vector<Reference> References() {
  const JsonValue all = JsonReader::Read(
      TempFolder::Read(std::string(KORVAL_REFERENCE_DIR) + "/scipy/uncertainty.json"));
  std::vector<Reference> references;
  for (const JsonValue& json : all["cases"].items) {
    Reference reference{json, DataOf(json), {}};
    FitWorkspace workspace;
    EXPECT_EQ(RunFit(reference.data, FormOf(json["form"].text[0]),
                     static_cast<int>(json["parameterCount"].number), reference.result, workspace),
              FitStatus::kFitted);
    references.push_back(std::move(reference));
  }
  return references;
}

// The tolerance is relative to the expected value, so an expected 0 demands exact equality.
void ExpectClose(double actual, double expected, double tolerance, const std::string& what) {
  EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

// The names are also the JSON keys under each case that hold that convention's covariance and
// predictions.
constexpr std::pair<const char*, WeightConvention> kConventions[] = {
    {"classic", WeightConvention::kClassic},
    {"relative", WeightConvention::kRelative},
    {"absolute", WeightConvention::kAbsolute},
};

// The linear forms give the same solution as scipy to rounding; the exponential fit stops its
// iteration at a relative step of 1E-6, so that it agrees to about that.
double Tolerance(const FitResult& result) {
  return HasStatistics(*result.form) ? 1e-9 : 1e-6;
}

// For each case, our coefficients are checked first, then the covariance for each convention entry
// by entry. Standard deviations are compared with the square root of scipy's diagonal, not of
// ours.
TEST(Uncertainty, CoefficientsAndCovarianceAsScipyGivesThemInEachConvention) {
  for (const Reference& reference : References()) {
    const FitResult& result = reference.result;
    const std::string form = reference.json["form"].text;
    const double tolerance = Tolerance(result);
    const auto n = static_cast<std::size_t>(result.parameterCount);
    for (std::size_t j = 0; j < n; ++j) {
      ExpectClose(result.coefficients[j], reference.json["coefficients"].items[j].number, tolerance,
                  form + " coefficient");
    }
    for (const auto& [name, convention] : kConventions) {
      const FitUncertainty u = ComputeUncertainty(reference.data, result, convention);
      const std::string what = form + " " + name;
      ASSERT_TRUE(u.defined) << what;
      // With 10 points and 3 parameters, for example, this expects 7.
      EXPECT_EQ(u.degreesOfFreedom, reference.data.count - result.parameterCount);
      EXPECT_EQ(u.t, StudentT95(u.degreesOfFreedom));
      const JsonValue& covariance = reference.json[name]["covariance"];
      for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t k = 0; k < n; ++k) {
          ExpectClose(u.covariance[j][k], covariance.items[j].items[k].number, tolerance,
                      what + " covariance");
        }
        ExpectClose(u.stdDevs[j], std::sqrt(covariance.items[j].items[j].number), tolerance,
                    what + " standard deviation");
        // The half-width must be the standard deviation times t, to within a few units in the last
        // place.
        EXPECT_DOUBLE_EQ(u.halfWidths[j], u.stdDevs[j] * u.t) << what;
      }
      ExpectClose(u.rSquared, reference.json["rSquared"].number, tolerance, what + " R²");
      ExpectClose(u.adjustedRSquared, reference.json["adjustedRSquared"].number, tolerance,
                  what + " adjusted R²");
    }
  }
}

// Scipy's file holds standard errors, not intervals, so our half-widths are divided by t before
// comparing. The mean's error is compared with the confidence half-width, and a new point's error
// with the prediction half-width.
TEST(Uncertainty, PredictionsAsScipysCovarianceGivesThem) {
  for (const Reference& reference : References()) {
    const FitResult& result = reference.result;
    const std::string form = reference.json["form"].text;
    for (const auto& [name, convention] : kConventions) {
      const FitUncertainty u = ComputeUncertainty(reference.data, result, convention);
      for (const JsonValue& expected : reference.json[name]["predictions"].items) {
        const Prediction p = Predict(result, u, expected["x"].number);
        const std::string what = form + " " + name + " at " + std::to_string(p.x);
        const double tolerance = Tolerance(result);
        ExpectClose(p.value, expected["value"].number, tolerance, what + " value");
        ExpectClose(p.confidenceHalfWidth / u.t, expected["meanStdError"].number, tolerance,
                    what + " of the mean");
        ExpectClose(p.predictionHalfWidth / u.t, expected["newStdError"].number, tolerance,
                    what + " of a new point");
      }
    }
  }
}

// The report's own statistics are the classic convention's.
TEST(Uncertainty, ClassicIsTheReport) {
  // Only forms with statistics are checked, which are the linear ones by Tolerance above. The
  // standard deviations and half-widths must be bit-identical to the report's, while the
  // covariance diagonal only agrees to 1E-12 relative.
  for (const Reference& reference : References()) {
    const FitResult& result = reference.result;
    if (!HasStatistics(*result.form)) continue;
    const FitUncertainty u = ComputeUncertainty(reference.data, result, WeightConvention::kClassic);
    for (std::size_t j = 0; j < static_cast<std::size_t>(result.parameterCount); ++j) {
      EXPECT_EQ(u.stdDevs[j], result.coefficientStdDevs[j]);
      EXPECT_EQ(u.halfWidths[j], result.confidenceHalfWidths[j]);
      ExpectClose(std::sqrt(u.covariance[j][j]), result.coefficientStdDevs[j], 1e-12,
                  "covariance of the report");
    }
  }
}

// Weights 100 times larger: the classic and absolute standard deviations shrink tenfold, the
// relative ones stay; the fit and R² do not change.
TEST(Uncertainty, ScaledWeightsChangeTheStandardDeviationsByConvention) {
  // Multiplying every weight by 100 scales the weighted residuals by √100 = 10. This gives the
  // factor 0.1 below. Only the first coefficient's standard deviation is compared, to 1E-6.
  for (const Reference& reference : References()) {
    DataSet scaled = reference.data;
    for (double& w : scaled.weight) w *= 100;
    FitResult scaledResult;
    FitWorkspace workspace;
    ASSERT_EQ(RunFit(scaled, *reference.result.form, reference.result.parameterCount, scaledResult,
                     workspace),
              FitStatus::kFitted);
    for (const auto& [name, convention, factor] :
         {std::tuple{"classic", WeightConvention::kClassic, 0.1},
          std::tuple{"relative", WeightConvention::kRelative, 1.0},
          std::tuple{"absolute", WeightConvention::kAbsolute, 0.1}}) {
      const FitUncertainty before =
          ComputeUncertainty(reference.data, reference.result, convention);
      const FitUncertainty after = ComputeUncertainty(scaled, scaledResult, convention);
      const std::string what = reference.json["form"].text + " " + name;
      ExpectClose(after.stdDevs[0], factor * before.stdDevs[0], 1e-6, what);
      ExpectClose(after.rSquared, before.rSquared, 1e-9, what + " R²");
    }
  }
}

// This hand-made fit is Y' = 0.5 - 0.25 X, where Y' is the form's transformed Y. It uses t = 2 and
// a unit variance of 0.01. At X = 0 the confidence half-width is 2 × 0.02 = 0.04, giving 0.46 to
// 0.54 before the transform.
TEST(Uncertainty, BoundsInYFollowTheTransform) {
  FitResult result;
  result.parameterCount = 2;
  result.coefficients = {0.5, -0.25};
  // In variables neither shifted nor scaled: the scaled coefficients and covariance are the
  // printed ones.
  result.scaled.coefficients = result.coefficients;
  FitUncertainty u;
  u.defined = true;
  u.t = 2;
  u.unitVariance = 0.01;
  u.covariance[0][0] = 0.0004;  // the mean at X = 0 has the standard error 0.02
  u.scaledCovariance = u.covariance;
  struct Case {
    char form;
    double x;
    double y, confidenceLower, confidenceUpper, predictionLower, predictionUpper;
  };
  // The prediction half-width is 2 × √(0.01 + 0.0004) = 2 × √0.0104, about 0.204.
  const double prediction = 2 * std::sqrt(0.01 + 0.0004);
  // Form D maps each bound through exp. Form G takes Y = 1/Y', so its bounds swap: the lower Y
  // comes from the upper Y' of 0.54. At X = 2, Y' is 0.5 - 0.25 × 2 = 0.
  for (const Case& c : {
           Case{'A', 0, 0.5, 0.46, 0.54, 0.5 - prediction, 0.5 + prediction},
           Case{'D', 0, std::exp(0.5), std::exp(0.46), std::exp(0.54), std::exp(0.5 - prediction),
                std::exp(0.5 + prediction)},
           Case{'G', 0, 2, 1 / 0.54, 1 / 0.46, 1 / (0.5 + prediction), 1 / (0.5 - prediction)},
           // 1/Y from -0.04 to 0.04 holds 0 and bounds no Y.
           Case{'G', 2, -1 / 0.0, NAN, NAN, NAN, NAN},
       }) {
    result.form = &FormOf(c.form);
    const Prediction p = Predict(result, u, c.x);
    const std::string what = std::string(1, c.form) + " at " + std::to_string(c.x);
    // For X = 2 only the NaN bounds are checked. The expected Y of -1/0.0 is never compared.
    if (c.x == 2) {
      EXPECT_TRUE(std::isnan(p.confidenceLower) && std::isnan(p.predictionUpper)) << what;
      continue;
    }
    EXPECT_DOUBLE_EQ(p.y, c.y) << what;
    EXPECT_DOUBLE_EQ(p.confidenceLower, c.confidenceLower) << what;
    EXPECT_DOUBLE_EQ(p.confidenceUpper, c.confidenceUpper) << what;
    EXPECT_DOUBLE_EQ(p.predictionLower, c.predictionLower) << what;
    EXPECT_DOUBLE_EQ(p.predictionUpper, c.predictionUpper) << what;
  }
}

}  // namespace
}  // namespace korval
