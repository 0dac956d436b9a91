#pragma once

// The diff of two censuses as text.

#include <string>

#include "compare/census_diff.h"
#include "output/output_options.h"

namespace kitroll {

// One line per row that differs (with `all` per row), UTF-8:
// - TSV: status, path (names joined by "/", a "/" or "\\" in a name after a "\\"), old count,
//   new count, difference (+2, -1, 0), then for each text: column, old text, new text (" " for
//   none), a renamed row's old and new name first as the column "row name" (no attribute's name
//   holds a space); lines end in LF, and control characters are '?' (TsvPath).
// - CSV: the same records after a header, CR LF, an empty field for no text; with `guard`,
//   the texts (not the counts and differences) guarded against formulas as a census's are.
// - JSON: {"columns": {"shared", "onlyOld", "onlyNew"}, "rows": [{"status", "path": [names],
//   "oldCount", "newCount", "difference", "texts": [{"column", "old", "new"}]}]}, a renamed
//   row with its "oldPath" after its "path".
std::string RenderDiff(const CensusDiff& diff, Format format, bool all, bool guard);

}  // namespace kitroll
