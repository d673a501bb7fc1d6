// Times of one fit of 200 points: the weighted 6-coefficient polynomial (scaled variable,
// Householder QR, refinement when it can matter, statistics), the same by the classic method
// (normal equations and Gauss-Jordan elimination, kept as the tests' reference), the
// exponential fit, and GSL's gsl_multifit_wlinear on the same data for comparison.
//   korval_fit_bench --benchmark_repetitions=20 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit.h>
#include <gsl/gsl_vector.h>

#include <cmath>
#include <memory>

#include "fit/fit_run.h"
#include "support/classic_fit.h"

namespace korval {
namespace {

constexpr int kDegree = 5;
constexpr int kCoefficients = kDegree + 1;

// 200 weighted points near a quintic, X in (0, 2].
DataSet PolynomialData() {
  DataSet data;
  data.count = kMaxPoints;
  data.weighted = true;
  for (int i = 1; i <= kMaxPoints; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    const double x = 0.01 * i;
    data.x[at] = x;
    data.y[at] = 1 - 2 * x + 0.5 * x * x + 0.3 * x * x * x - 0.1 * std::pow(x, 4) +
                 0.02 * std::pow(x, 5) + 0.01 * std::sin(37.0 * i);
    data.weight[at] = 1 + (i % 4);
  }
  return data;
}

// 200 points near 3 e^(0.8 X), weighted.
DataSet ExponentialData() {
  DataSet data = PolynomialData();
  for (int i = 1; i <= kMaxPoints; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    data.y[at] = 3 * std::exp(0.8 * data.x[at]) * (1 + 0.02 * std::sin(37.0 * i));
  }
  return data;
}

void LinearFit(benchmark::State& state) {
  const DataSet data = PolynomialData();
  auto result = std::make_unique<FitResult>();
  auto workspace = std::make_unique<FitWorkspace>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunFit(data, *FindForm('B'), kCoefficients, *result, *workspace));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(LinearFit);

// The same weighted polynomial at X = 1901 .. 2100, whose first solution is refined.
void RefinedLinearFit(benchmark::State& state) {
  DataSet data = PolynomialData();
  for (std::size_t i = 0; i < kMaxPoints; ++i) data.x[i] = 1901 + static_cast<double>(i);
  auto result = std::make_unique<FitResult>();
  auto workspace = std::make_unique<FitWorkspace>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunFit(data, *FindForm('B'), kCoefficients, *result, *workspace));
    benchmark::ClobberMemory();
  }
  state.counters["refined"] = workspace->refined;
}
BENCHMARK(RefinedLinearFit);

void ClassicLinearFit(benchmark::State& state) {
  const DataSet data = PolynomialData();
  auto fit = std::make_unique<ClassicFit>();
  for (auto _ : state) {
    FitClassically(data, *FindForm('B'), kCoefficients, *fit);
    benchmark::DoNotOptimize(fit->result.coefficients);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ClassicLinearFit);

void ExponentialFit(benchmark::State& state) {
  const DataSet data = ExponentialData();
  auto result = std::make_unique<FitResult>();
  auto workspace = std::make_unique<FitWorkspace>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunFit(data, *FindForm('C'), 2, *result, *workspace));
    benchmark::ClobberMemory();
  }
  state.counters["iterations"] = result->iterations;
}
BENCHMARK(ExponentialFit);

// GSL's weighted fit of the same polynomial: fill the design matrix, then solve (by SVD) for
// the coefficients and their covariance.
void GslWeightedLinearFit(benchmark::State& state) {
  const DataSet data = PolynomialData();
  const auto n = static_cast<std::size_t>(data.count);
  gsl_matrix* design = gsl_matrix_alloc(n, kCoefficients);
  gsl_vector* y = gsl_vector_alloc(n);
  gsl_vector* w = gsl_vector_alloc(n);
  gsl_vector* c = gsl_vector_alloc(kCoefficients);
  gsl_matrix* covariance = gsl_matrix_alloc(kCoefficients, kCoefficients);
  gsl_multifit_linear_workspace* work = gsl_multifit_linear_alloc(n, kCoefficients);
  double chiSquared = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) {
      const double x = data.x[i];
      double power = 1;
      for (std::size_t j = 0; j < kCoefficients; ++j) {
        gsl_matrix_set(design, i, j, power);
        power *= x;
      }
      gsl_vector_set(y, i, data.y[i]);
      gsl_vector_set(w, i, data.weight[i]);
    }
    gsl_multifit_wlinear(design, w, y, c, covariance, &chiSquared, work);
    benchmark::DoNotOptimize(chiSquared);
    benchmark::ClobberMemory();
  }
  gsl_multifit_linear_free(work);
  gsl_matrix_free(covariance);
  gsl_vector_free(c);
  gsl_vector_free(w);
  gsl_vector_free(y);
  gsl_matrix_free(design);
}
BENCHMARK(GslWeightedLinearFit);

}  // namespace
}  // namespace korval

BENCHMARK_MAIN();
