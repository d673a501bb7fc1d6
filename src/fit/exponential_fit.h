#pragma once

#include <concepts>
#include <type_traits>

#include "dataset/data_set.h"
#include "fit/fit_result.h"

namespace korval {

// The most iterations an exponential fit carries out.
inline constexpr int kMostExponentialIterations = 30;

// Told the number of each iteration of an exponential fit (1, 2, ...) as it starts. A
// non-owning reference to a callable, so that passing one allocates nothing: the callable must
// outlive the fit. An empty one tells nobody.
class IterationProgress {
 public:
  IterationProgress() = default;
  template <class Callable>
  requires(!std::same_as<std::remove_cvref_t<Callable>, IterationProgress> &&
           std::invocable<const Callable&, int>)
      IterationProgress(const Callable& callable)  // implicit, as a function is passed
      : callable_(&callable), call_([](const void* target, int iteration) {
          (*static_cast<const Callable*>(target))(iteration);
        }) {}

  void operator()(int iteration) const {
    if (call_ != nullptr) call_(callable_, iteration);
  }

 private:
  const void* callable_ = nullptr;
  void (*call_)(const void*, int) = nullptr;
};

// Fits Y = A e^(BX) (form C) by minimising sum w_i ((y_i - A e^(B x_i)) / y_i)^2: A in closed
// form, B by Newton's method from the slope of an unweighted straight line through (x, ln y).
// The sums of the steps are taken in u = (X - c) / s (ScaleVariable), which gives the steps of
// the sums in X without their cancellation when X is far from 0; A is the amplitude at c
// (result.scaled: A' e^(B s u)), the printed A that times e^(-Bc).
// Tells `progress` the number of every iteration. A derivative of exactly 0 ends the iteration
// with B = 1.0 (kZeroSlope); after kMostExponentialIterations iterations without meeting the
// tolerance the values of the last one are kept (kNoConvergence). Reads
// result.dependentValues (the untransformed Y); sets parameterCount, coefficients A and B,
// scaled, calculatedValues, differences, residualSumOfSquares (unweighted, in Y), iterations
// and iterationEnd, which it also returns. A start value or sums that overflow end the fit at
// once (kOverflow; nothing else of the result is meaningful). Needs every Y > 0 and not all X
// equal (see CheckFitData).
IterationEnd FitExponential(const DataSet::Values& x, const DataSet::Values& weight, int count,
                            FitResult& result, IterationProgress progress = {});

}  // namespace korval
