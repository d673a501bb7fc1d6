#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dataset/data_set.h"
#include "fit/fit_result.h"
#include "fit/forms.h"

namespace korval {

// The residual table as CSV for spreadsheets (RFC 4180: fields separated by commas, lines ended
// by CR LF, a field with a comma, a quote or a line end in double quotes): a header line, then
// per point X, its dependent value (Y, Ln(Y) or 1/Y, as the form is fitted), the calculated
// value, their difference (calculated minus experimental) and its weight, every number in the
// shortest text that reads back as the same double. With `withFile`, a first column "file"
// names the data file of each row.

std::string ResidualCsvHeader(DependentSpace space, bool withFile);

std::string ResidualCsvRows(const DataSet& data, const FitResult& result,
                            std::optional<std::string_view> file);

}  // namespace korval
