#pragma once

#include <array>

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "fit/forms.h"

namespace korval {

// The centre and the scale of one variable over the points of a fit (see ScaledModel), and the
// largest error of u at a point: the rounding of t - centre (and for a variable other than X,
// of t in long double), over the scale.
struct Centring {
  double centre = 0;
  double scale = 1;
  double rounding = 0;
};

// Centres and scales `variable` over the `count` points and writes u = (t - centre) / scale of
// every point: the centre is the weighted mean of t (0 when every weight is 0), the scale the
// power of 2 above max |t - centre| over all the points and at most twice it (1 when that is
// 0). u is t less the centre rounded once, so it keeps the digits that X has however close
// together the points lie, and dividing by a power of 2 adds no rounding.
Centring ScaleVariable(Variable variable, const DataSet::Values& x, const DataSet::Values& weight,
                       int count, DataSet::Values& u);

// The matrix T that maps the coefficients a of a linear fit in its scaled variables to the
// coefficients the report prints, c = T a (n = parameterCount; upper triangular, and only the
// upper triangle is written). For one variable, the binomial expansion of
// a_p ((t - centre) / scale)^p:
//   T(q, p) = binomial(p, q) (-centre)^(p - q) / scale^p   for q <= p;
// for two, column j (1, 2) maps a_j (t_j - centre_j) / scale_j to C_j = a_j / scale_j and its
// share -a_j centre_j / scale_j of A. In long double: the printed coefficients of data far from
// X = 0 are large numbers that nearly cancel, and 1 / scale^p can be beyond a double where the
// coefficient it gives is not.
using PrintedMap = std::array<std::array<long double, kMaxParameters>, kMaxParameters>;
void BuildPrintedMap(const Form& form, const ScaledModel& scaled, int parameterCount,
                     PrintedMap& map);

// The value of a linear fit's model at the scaled variables u1 (and u2 for a form of two
// variables): Horner's scheme on the powers of u1, or a0 + a1 u1 + a2 u2.
long double ScaledLinearValue(const ScaledModel& scaled, int parameterCount, int variableCount,
                              long double u1, long double u2);

// The scaled variables u of the fit at x (the second 0 for a form of one variable; X for the
// exponential fit), in long double like the variables themselves.
std::array<long double, 2> ScaledVariablesAt(const FitResult& result, double x);

// The fitted model at x, in the space of the dependent values, evaluated from the scaled
// model: the graph's curve.
double ModelValue(const FitResult& result, double x);

}  // namespace korval
