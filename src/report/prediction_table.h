#pragma once

#include <span>

#include "fit/forms.h"
#include "fit/uncertainty.h"
#include "ui/number_format.h"
#include "ui/text_channel.h"

namespace korval {

// The predictions of korval-fit --eval as a table after the report, in the report's columns
// and notation: per X the model value in the fit's dependent variable with the 95% half-widths
// of the mean and of a new point; for forms fitted in Ln Y or 1/Y also the value in Y, and a
// second table of both intervals' bounds in Y ("none" where an interval bounds no Y).
void WritePredictionTable(TextChannel& out, DependentSpace space,
                          std::span<const Prediction> predictions, NumberNotation notation);

}  // namespace korval
