#pragma once

#include <string>
#include <vector>

#include "output/output_rows.h"

namespace kitroll {

// One census as a JSON document, pretty-printed with two spaces and ending in a newline:
// {"columns": [attribute names], "rows": [ROW, ...], "refused": [{"path", "reason"}, ...]}
// where ROW = {"name", "count", "texts": [one per column, null for a missing text],
// "rows": [...]} holds its nested rows in "rows", and "refused" lists the inputs that
// could not be counted (empty when there are none).
std::string RenderJson(const OutputTable& table, const std::vector<Refusal>& refused);

// {"columns", "files": [{"path", "rows"}, ...], "combined": {"paths", "rows"}, "refused"}:
// each file's census, then the combined table, whose rows add "counts" (one per file) and
// hold the total in "count". Paths that are no UTF-8 have U+FFFD for each bad byte.
std::string RenderJsonPerFile(const std::vector<std::string>& paths,
                              const std::vector<OutputTable>& tables, const OutputTable& combined,
                              const std::vector<Refusal>& refused);

}  // namespace kitroll
