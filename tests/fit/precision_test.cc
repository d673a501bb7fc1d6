// Fits of data sets chosen for their conditioning (the NIST StRD polynomials, calendar years,
// points close together far from X = 0) against the exact least-squares results of the same
// doubles (tests/reference/conditioning/references.txt, written by make_references.py there at
// 250 digits): the correct digits of every coefficient, standard deviation and standard
// deviation of the points; that the estimated error of a coefficient is never below its true
// error; and which fits warn that the data do not allow every printed digit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_file.h"
#include "fit/fit_run.h"
#include "support/forms.h"
#include "support/temp_folder.h"

namespace korval {
namespace {

struct Reference {
  std::string file;  // under tests/reference
  char form = 0;
  int parameterCount = 0;
  std::vector<long double> coefficients;
  std::vector<long double> stdDevs;
  long double pointStdDev = 0;
};

std::vector<long double> NumbersAfter(const std::string& line, const std::string& key) {
  std::istringstream in(line.substr(key.size()));
  std::vector<long double> numbers;
  std::string number;
  while (in >> number) numbers.push_back(std::strtold(number.c_str(), nullptr));
  return numbers;
}

std::vector<Reference> ReadReferences() {
  std::ifstream in(std::string(KORVAL_REFERENCE_DIR) + "/conditioning/references.txt");
  std::vector<Reference> references;
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("fit ")) {
      Reference reference;
      std::istringstream fields(line.substr(4));
      fields >> reference.file >> reference.form >> reference.parameterCount;
      references.push_back(reference);
    } else if (line.starts_with("coefficients ")) {
      references.back().coefficients = NumbersAfter(line, "coefficients ");
    } else if (line.starts_with("stddevs ")) {
      references.back().stdDevs = NumbersAfter(line, "stddevs ");
    } else if (line.starts_with("pointstddev ")) {
      references.back().pointStdDev = NumbersAfter(line, "pointstddev ").at(0);
    }
  }
  return references;
}

// What a fit must achieve: the largest relative error of its coefficients, of their standard
// deviations and of the standard deviation of the points (0: none, the data do not allow the
// printed digits), and whether it warns about that.
struct Target {
  const char* file;
  char form;
  int parameterCount;
  double coefficients;
  double stdDevs;
  double pointStdDev;
  bool digitsInDoubt;
};

constexpr double kNist[] = {1e-10, 1e-12, 1e-13};
constexpr double kConditioned = 1e-9;

const Target kTargets[] = {
    {"nist/Norris.dat", 'A', 2, kNist[0], kNist[1], kNist[2], false},
    {"nist/Pontius.dat", 'B', 3, kNist[0], kNist[1], kNist[2], false},
    {"nist/Wampler1.dat", 'B', 6, kNist[0], kNist[1], kNist[2], false},
    {"nist/Wampler2.dat", 'B', 6, kNist[0], kNist[1], kNist[2], false},
    {"nist/Wampler3.dat", 'B', 6, kNist[0], kNist[1], kNist[2], false},
    {"nist/Wampler4.dat", 'B', 6, kNist[0], kNist[1], kNist[2], false},
    {"nist/Wampler5.dat", 'B', 6, kNist[0], kNist[1], kNist[2], false},
    {"conditioning/years.dat", 'B', 3, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/years.dat", 'B', 4, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/years.dat", 'B', 5, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/years.dat", 'B', 6, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/years-weighted.dat", 'B', 4, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/narrow.dat", 'B', 3, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/narrow.dat", 'B', 4, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/narrow.dat", 'B', 5, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/narrow.dat", 'B', 6, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/narrow.dat", 'F', 3, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/narrow.dat", 'H', 3, kConditioned, kConditioned, kConditioned, false},
    // X in [1E6, 1E6 + 1]: the polynomials as well determined as those above; forms F and H
    // lose digits to the rounding of Ln Y, 1/X, Ln X and 1/X^2 at such X (F more than the
    // report prints, H fewer).
    {"conditioning/far.dat", 'B', 4, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/far.dat", 'B', 5, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/far.dat", 'B', 6, kConditioned, kConditioned, kConditioned, false},
    {"conditioning/far.dat", 'F', 3, 0, 0, 0, true},
    {"conditioning/far.dat", 'H', 3, 0, 0, 0, false},
};

const Reference* Find(const std::vector<Reference>& references, const Target& target) {
  for (const Reference& reference : references) {
    if (reference.file == target.file && reference.form == target.form &&
        reference.parameterCount == target.parameterCount) {
      return &reference;
    }
  }
  return nullptr;
}

long double RelativeError(double ours, long double exact) {
  return std::fabs(static_cast<long double>(ours) - exact) / std::fabs(exact);
}

TEST(Precision, FitsAgainstTheirExactResults) {
  const std::vector<Reference> references = ReadReferences();
  ASSERT_FALSE(references.empty());
  for (const Target& target : kTargets) {
    SCOPED_TRACE(std::string(target.file) + " " + target.form + " " +
                 std::to_string(target.parameterCount));
    const Reference* reference = Find(references, target);
    ASSERT_NE(reference, nullptr) << "no reference: run make_references.py";
    const DataFileReading reading =
        ReadDataFile(TempFolder::Read(std::string(KORVAL_REFERENCE_DIR) + "/" + target.file));
    ASSERT_EQ(reading.outcome, DataFileOutcome::kComplete);
    const DataSet& data = reading.data;
    FitResult result;
    FitWorkspace workspace;
    ASSERT_EQ(RunFit(data, FormOf(target.form), target.parameterCount, result, workspace),
              FitStatus::kFitted);
    EXPECT_EQ(DigitsInDoubt(result), target.digitsInDoubt);

    double largestY = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(data.count); ++i) {
      largestY = std::max(largestY, std::fabs(data.y[i]));
    }
    // Data on a curve of the form up to the rounding of their decimals: the standard
    // deviations are that rounding, of no relative accuracy; they stay at its size.
    const bool onTheCurve = reference->pointStdDev < 1e-13L * largestY;
    for (std::size_t k = 0; k < static_cast<std::size_t>(target.parameterCount); ++k) {
      SCOPED_TRACE("coefficient " + std::string(1, static_cast<char>('A' + k)));
      const long double error = RelativeError(result.coefficients[k], reference->coefficients[k]);
      // The estimate is an upper bound of the true error, always.
      EXPECT_GE(result.estimatedRelativeErrors[k], error);
      if (target.coefficients > 0) {
        EXPECT_LE(error, target.coefficients);
      }
      if (onTheCurve) {
        EXPECT_LE(result.coefficientStdDevs[k], 3e-14 * largestY);
      } else if (target.stdDevs > 0) {
        EXPECT_LE(RelativeError(result.coefficientStdDevs[k], reference->stdDevs[k]),
                  target.stdDevs);
      }
    }
    if (onTheCurve) {
      EXPECT_LE(result.pointStdDev, 3e-14 * largestY);
    } else if (target.pointStdDev > 0) {
      EXPECT_LE(RelativeError(result.pointStdDev, reference->pointStdDev), target.pointStdDev);
    }
  }
}

}  // namespace
}  // namespace korval
