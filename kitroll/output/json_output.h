#pragma once

#include <string>
#include <vector>

#include "record/census_record.h"
#include "rows/census_rows.h"
#include "record/size_units.h"

namespace kitroll {

// One census as a JSON document, pretty-printed with two spaces and ending in a newline:
// {"version", "columns": [attribute names], "rows": [ROW, ...], "refused": [...],
// "census": RECORD} where ROW = {"name", "count", "texts": [one per column, null for a
// missing text], "rows": [...]} holds its nested rows in "rows" (and a row with a RowNote:
// "varies": [column names], "variants", "unlike"; "mergedGroups", "uncountedMembers"; each
// pair only where it says something), "refused" lists the inputs
// that could not be counted as {"path", "reason"} (empty when there are none), and the
// record (when given) is what it counted. With `units`, "units": {"sizes": UNIT or null,
// "assumed": null or {"unit": UNIT, "paths": [...]}} follows "columns": what the sizes are in,
// and the unit that the models whose format names none were taken to be in.
std::string RenderJson(const OutputTable& table, const std::vector<Refusal>& refused,
                       const CensusRecord* record = nullptr, const SizeUnits* units = nullptr);

// {"version", "columns", "files": [{"path", "rows"}, ...], "combined": {"paths", "rows"},
// "refused", "census"}: each file's census, then the combined table, whose rows add
// "counts" (one per file) and hold the total in "count", the refused inputs, then the
// record; "units" as RenderJson's. Paths that are no UTF-8 have U+FFFD for each bad byte.
std::string RenderJsonPerFile(const std::vector<std::string>& paths,
                              const std::vector<OutputTable>& tables, const OutputTable& combined,
                              const std::vector<Refusal>& refused,
                              const CensusRecord* record = nullptr,
                              const SizeUnits* units = nullptr);

}  // namespace kitroll
