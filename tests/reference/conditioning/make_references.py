#!/usr/bin/env python3
"""Writes the data sets of this folder and the exact least-squares results of every fit the
precision test makes of them and of the NIST sets, to references.txt.

The results are those of the numbers the program reads (each value of a data file rounded to
the nearest double, as Python's float and C's strtod both round), computed with mpmath at 250
significant digits from the weighted normal equations in the form's own coefficients, and
checked against a second computation at 300 digits to at least 60 digits. That the normal
equations are ill-conditioned does not matter at this precision: their condition numbers here
are below 1E80.

Run it from anywhere with python3 (mpmath 1.3); it rewrites the data files and references.txt,
which are kept in the repository.
"""

import math
import pathlib

import mpmath

HERE = pathlib.Path(__file__).resolve().parent
NIST = HERE.parent / "nist"


def write_data(name, points, weighted=False):
    """A data file in the program's format: N or W, then X, Y (and the weight) per line."""
    lines = ["W" if weighted else "N"]
    for point in points:
        lines.append(" ".join(point))
    (HERE / name).write_bytes(("\r\n".join(lines) + "\r\n").encode())


def make_data_sets():
    # Calendar years with a trend and a little fixed noise, as a record of yearly readings.
    years = []
    weighted = []
    for i in range(31):
        x = 1990 + i
        y = 350 + 1.5 * i + 0.3 * math.sin(2.3 * i + 0.4)
        years.append((str(x), f"{y:.2f}"))
        weight = "0" if i in (7, 22) else str(1 + i % 3)
        weighted.append((str(x), f"{y:.2f}", weight))
    write_data("years.dat", years)
    write_data("years-weighted.dat", weighted, weighted=True)
    # X in [1000, 1001]: points close together far from 0, Y with curvature and some noise.
    narrow = []
    for i in range(41):
        d = i / 40
        y = 5 + 3 * d - 2 * d * d + 0.5 * d ** 3 + 0.01 * math.sin(3.7 * i)
        narrow.append((f"{1000 + d:.3f}", f"{y:.6f}"))
    write_data("narrow.dat", narrow)
    # X in [1E6, 1E6 + 1]: the printed coefficients of a polynomial of high degree are no
    # longer determined to the digits the report prints.
    far = []
    for i in range(41):
        d = i / 40
        y = 2 + d - 0.5 * d * d + 0.01 * math.sin(2.9 * i)
        far.append((f"{1000000 + d:.3f}", f"{y:.6f}"))
    write_data("far.dat", far)


def read_data(path):
    """The points of a data file as exact binary values: (x, y, weight) per point."""
    tokens = path.read_text().split()
    weighted = tokens[0].upper().startswith("W")
    width = 3 if weighted else 2
    values = tokens[1:]
    points = []
    for i in range(0, len(values), width):
        x = mpmath.mpf(float(values[i]))
        y = mpmath.mpf(float(values[i + 1]))
        w = mpmath.mpf(float(values[i + 2])) if weighted else mpmath.mpf(1)
        points.append((x, y, w))
    return points


def basis(form, n, x):
    if form in "AB":
        return [x ** k for k in range(n)]
    if form == "F":
        return [mpmath.mpf(1), 1 / x, mpmath.log(x)]
    if form == "H":
        return [mpmath.mpf(1), x, 1 / (x * x)]
    raise ValueError(form)


def dependent(form, y):
    return mpmath.log(y) if form == "F" else y


def exact_fit(points, form, n):
    """Coefficients, their standard deviations and that of the points, unweighted statistics
    of the weighted fit as the program defines them."""
    rows = [basis(form, n, x) for x, _, _ in points]
    ys = [dependent(form, y) for _, y, _ in points]
    ws = [w for _, _, w in points]
    matrix = mpmath.matrix(n, n)
    right = mpmath.matrix(n, 1)
    for row, y, w in zip(rows, ys, ws):
        for i in range(n):
            right[i] += w * row[i] * y
            for j in range(n):
                matrix[i, j] += w * row[i] * row[j]
    inverse = mpmath.inverse(matrix)
    coefficients = inverse * right
    rss = mpmath.mpf(0)
    for row, y in zip(rows, ys):
        rss += (sum(coefficients[j] * row[j] for j in range(n)) - y) ** 2
    nu = len(points) - n if len(points) > n else 1
    point_sd = mpmath.sqrt(rss / nu)
    sds = [mpmath.sqrt(inverse[j, j]) * point_sd for j in range(n)]
    return [coefficients[j] for j in range(n)], sds, point_sd


# Every fit of the precision test: data file (from tests/reference), form, coefficients.
FITS = [
    ("nist/Norris.dat", "A", 2),
    ("nist/Pontius.dat", "B", 3),
    *[(f"nist/Wampler{k}.dat", "B", 6) for k in range(1, 6)],
    *[("conditioning/years.dat", "B", n) for n in range(3, 7)],
    ("conditioning/years-weighted.dat", "B", 4),
    *[("conditioning/narrow.dat", "B", n) for n in range(3, 7)],
    ("conditioning/narrow.dat", "F", 3),
    ("conditioning/narrow.dat", "H", 3),
    *[("conditioning/far.dat", "B", n) for n in range(4, 7)],
    ("conditioning/far.dat", "F", 3),
    ("conditioning/far.dat", "H", 3),
]


def text(value):
    # What is left of an exact 0 after 250 digits is written as 0.
    if abs(value) < mpmath.mpf(10) ** -150:
        return "0"
    return mpmath.nstr(value, 30, min_fixed=1, max_fixed=0)


def main():
    make_data_sets()
    lines = [
        "# Exact least-squares results of the data as doubles (make_references.py): per fit the",
        "# data file, the form and the number of coefficients, then the coefficients, their",
        "# standard deviations and the standard deviation of the points, to 30 digits.",
    ]
    for name, form, n in FITS:
        points = read_data(HERE.parent / name)
        with mpmath.workdps(250):
            result = exact_fit(points, form, n)
        with mpmath.workdps(300):
            check = exact_fit(points, form, n)
        for ours, finer in zip([*result[0], *result[1], result[2]],
                               [*check[0], *check[1], check[2]]):
            assert abs(ours - finer) <= abs(finer) * mpmath.mpf(10) ** -60 + mpmath.mpf(10) ** -200
        coefficients, sds, point_sd = result
        lines.append(f"fit {name} {form} {n}")
        lines.append("coefficients " + " ".join(text(c) for c in coefficients))
        lines.append("stddevs " + " ".join(text(s) for s in sds))
        lines.append("pointstddev " + text(point_sd))
    (HERE / "references.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
