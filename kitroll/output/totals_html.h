#pragma once

#include <string>

#include "output/output_options.h"
#include "rows/census_rows.h"

namespace kitroll {

// The page's totals of `table` (TotalsOf) as a heading, a table of a line per material and
// the lines that say what the sums leave out.
std::string TotalsHtml(const OutputTable& table, const PageFacts& facts, const SizeUnits* units);

}  // namespace kitroll
