// The table of korval-fit --eval, in the report's columns.
#include "report/prediction_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/text_buffer.h"

namespace korval {
namespace {

// The same prediction is written in the reciprocal space and in plain Y; only the reciprocal table
// adds a 1/Y(Calc) column and a second block of bounds in Y.
TEST(PredictionTable, ValuesInTheFitsVariableAndBoundsBackInY) {
  Prediction p;
  p.x = 2;
  p.value = 0.5;
  p.confidenceHalfWidth = 0.25;
  p.predictionHalfWidth = 0.75;
  p.y = 2;
  // With 1/Y = 0.5 and a half-width of 0.25, the interval of 1/Y runs from 0.25 to 0.75, and their
  // reciprocals give these bounds: 1/0.75 = 1.33333 and 4.
  p.confidenceLower = 1 / 0.75;
  p.confidenceUpper = 4;
  p.predictionLower = 0.8;
  // The prediction interval of 1/Y, -0.25 to 1.25, gives 1/1.25 = 0.8 as the lower bound; the NaN
  // upper bound is printed as none.
  p.predictionUpper = std::nan("");  // the interval of 1/Y holds 0
  const std::vector<Prediction> predictions = {p};

  TextBuffer reciprocal;
  WritePredictionTable(reciprocal, DependentSpace::kReciprocalY, predictions,
                       NumberNotation::kDecimal);
  EXPECT_EQ(reciprocal.text(),
            "THE MODEL AT X, WITH THE HALF-WIDTHS OF THE 95% INTERVALS OF ITS MEAN\r\n"
            "(CONFIDENCE) AND OF A NEW POINT OF WEIGHT 1 (PREDICTION)\r\n"
            "\r\n"
            "            X       1/Y(Calc)         Y(Calc)      CONFIDENCE      PREDICTION\r\n"
            "      2.00000         0.50000         2.00000         0.25000         0.75000\r\n"
            "\r\n"
            "THE SAME INTERVALS IN Y\r\n"
            "\r\n"
            "            X      CONF. FROM        CONF. TO      PRED. FROM        PRED. TO\r\n"
            "      2.00000         1.33333         4.00000         0.80000            none\r\n"
            "\r\n");

  TextBuffer plain;
  // Scientific notation writes four decimals and a four-digit signed exponent, so 0.5 becomes
  // 5.0000E-0001.
  WritePredictionTable(plain, DependentSpace::kY, predictions, NumberNotation::kScientific);
  EXPECT_EQ(plain.text(),
            "THE MODEL AT X, WITH THE HALF-WIDTHS OF THE 95% INTERVALS OF ITS MEAN\r\n"
            "(CONFIDENCE) AND OF A NEW POINT OF WEIGHT 1 (PREDICTION)\r\n"
            "\r\n"
            "            X         Y(Calc)      CONFIDENCE      PREDICTION\r\n"
            " 2.0000E+0000    5.0000E-0001    2.5000E-0001    7.5000E-0001\r\n"
            "\r\n");
}

}  // namespace
}  // namespace korval
