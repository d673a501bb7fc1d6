#!/usr/bin/python3
"""Reference values of korval-fit's covariance, R² and predictions, from scipy.

Writes uncertainty.json beside this script: for each data set (one per form, with weights),
the coefficients fitted by scipy.optimize.curve_fit and, for each of the three weight
conventions, the coefficients' covariance and at a few X the standard errors of the mean and of
a new point of weight 1, with R² and adjusted R². tests/fit/uncertainty_test.cc reads it.

Conventions (sigma_i = 1 / sqrt(w_i) for the linear forms, fitted in Y, Ln Y or 1/Y; sigma_i =
y_i / sqrt(w_i) for A exp(BX), whose fit minimises the weighted relative deviations):
  relative: curve_fit(absolute_sigma=False)
  absolute: curve_fit(absolute_sigma=True)
  classic:  the absolute covariance times sum((e_i / s_i)^2) / nu, where e_i are the residuals
            and s_i = 1 (linear forms) or y_i (A exp(BX)): the unweighted residual variance.
Run it with Debian's python3-scipy (scripts/setup --bench installs it):
  /usr/bin/python3 tests/reference/scipy/make_uncertainty_references.py
"""
import json
import os

import numpy as np
from scipy.optimize import curve_fit

rng = np.random.default_rng(20240611)
X = np.array([0.5, 0.9, 1.4, 2.0, 2.3, 3.1, 3.8, 4.4, 5.0, 5.7, 6.3, 7.2])
EVAL = [0.7, 3.0, 8.0]


def noisy(values, scale):
    return values * (1 + scale * rng.uniform(-1, 1, values.size))


# form letter, coefficient count, basis (linear forms) or None, transform of Y, the Y values.
LINEAR = {
    "A": (2, lambda x: [np.ones_like(x), x], "y"),
    "B": (4, lambda x: [np.ones_like(x), x, x**2, x**3], "y"),
    "D": (2, lambda x: [np.ones_like(x), x], "ln"),
    "E": (2, lambda x: [np.ones_like(x), 1 / x], "ln"),
    "F": (3, lambda x: [np.ones_like(x), 1 / x, np.log(x)], "ln"),
    "G": (2, lambda x: [np.ones_like(x), x], "reciprocal"),
    "H": (3, lambda x: [np.ones_like(x), x, 1 / x**2], "y"),
    "I": (2, lambda x: [np.ones_like(x), 1 / x], "y"),
    "J": (2, lambda x: [np.ones_like(x), np.log(x)], "y"),
}
Y = {
    "A": noisy(3 + 2 * X, 0.05),
    "B": noisy(1 + 2 * X - 0.8 * X**2 + 0.1 * X**3, 0.05) + 4,
    "C": noisy(2.5 * np.exp(0.4 * X), 0.04),
    "D": noisy(2.5 * np.exp(0.4 * X), 0.04),
    "E": noisy(np.exp(2 - 1.5 / X), 0.05),
    "F": noisy(np.exp(1 + 0.5 / X + 0.3 * np.log(X)), 0.05),
    "G": noisy(1 / (0.2 + 0.05 * X), 0.05),
    "H": noisy(2 + 0.5 * X + 0.3 / X**2, 0.05),
    "I": noisy(4 + 2 / X, 0.05),
    "J": noisy(1 + 3 * np.log(X), 0.05) + 3,
}
W = rng.uniform(0.5, 3.0, X.size)


def transform(kind, y):
    return {"y": y, "ln": np.log(y), "reciprocal": 1 / y}[kind]


def fitted(model, jacobian, z, sigma, p0):
    # The exact Jacobian: curve_fit's finite differences would cost the covariance 8 digits.
    tight = dict(jac=jacobian, ftol=1e-15, xtol=1e-15, gtol=1e-15, maxfev=100000)
    popt, relative = curve_fit(model, X, z, p0=p0, sigma=sigma, absolute_sigma=False, **tight)
    _, absolute = curve_fit(model, X, z, p0=popt, sigma=sigma, absolute_sigma=True, **tight)
    return popt, relative, absolute


def case(form):
    y = Y[form]
    nu = X.size
    if form == "C":
        n = 2
        model = lambda x, a, b: a * np.exp(b * x)
        jacobian = lambda x, a, b: np.column_stack([np.exp(b * x), a * x * np.exp(b * x)])
        slope, intercept = np.polyfit(X, np.log(y), 1)
        popt, relative, absolute = fitted(model, jacobian, y, y / np.sqrt(W),
                                          [np.exp(intercept), slope])
        z = y
        e = model(X, *popt) - z
        u = 1 / y**2
        gradient = lambda x: np.array([np.exp(popt[1] * x), popt[0] * x * np.exp(popt[1] * x)])
        value = lambda x: model(x, *popt)
        new_weight = lambda x: 1 / value(x) ** 2
    else:
        n, basis, kind = LINEAR[form]
        model = lambda x, *p: sum(c * f for c, f in zip(p, basis(x)))
        jacobian = lambda x, *p: np.column_stack(basis(x))
        z = transform(kind, y)
        popt, relative, absolute = fitted(model, jacobian, z, 1 / np.sqrt(W), np.ones(n))
        e = model(X, *popt) - z
        u = np.ones_like(z)
        gradient = lambda x: np.array([f for f in basis(np.array([x]))]).ravel()
        value = lambda x: model(np.array([x]), *popt)[0]
        new_weight = lambda x: 1.0
    nu = X.size - n
    v = W * u
    variances = {
        "classic": np.sum(u * e**2) / nu,
        "relative": np.sum(v * e**2) / nu,
        "absolute": 1.0,
    }
    covariances = {
        "classic": absolute * variances["classic"],
        "relative": relative,
        "absolute": absolute,
    }
    mean = np.sum(v * z) / np.sum(v)
    r2 = 1 - np.sum(v * e**2) / np.sum(v * (z - mean) ** 2)
    result = {
        "form": form,
        "parameterCount": n,
        "x": X.tolist(),
        "y": y.tolist(),
        "weights": W.tolist(),
        "coefficients": popt.tolist(),
        "rSquared": r2,
        "adjustedRSquared": 1 - (1 - r2) * (X.size - 1) / nu,
        "eval": EVAL,
    }
    for name, covariance in covariances.items():
        predictions = []
        for x in EVAL:
            g = gradient(x)
            mean_variance = g @ covariance @ g
            predictions.append({
                "x": x,
                "value": value(x),
                "meanStdError": np.sqrt(mean_variance),
                "newStdError": np.sqrt(variances[name] / new_weight(x) + mean_variance),
            })
        result[name] = {"covariance": covariance.tolist(), "predictions": predictions}
    return result


cases = [case(form) for form in "ABCDEFGHIJ"]
folder = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(folder, "uncertainty.json"), "w") as out:
    json.dump({"cases": cases}, out, indent=1, default=float)
    out.write("\n")
