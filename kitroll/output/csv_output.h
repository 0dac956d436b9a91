#pragma once

#include <string>
#include <vector>

#include "rows/census_rows.h"
#include "record/size_units.h"

namespace kitroll {

// Appends one record, each field quoted where it holds a comma, quote, CR or LF, and CR LF.
// With `guard`, every field but the first `numbers` marks as a number is a text, and one that
// starts with "=", "+", "-", "@", a tab or a CR, which a spreadsheet would run as a formula,
// starts with "'" before it.
void AppendCsvRecord(std::string& out, const std::vector<std::string>& fields, bool guard,
                     const std::vector<bool>& numbers = {});

// One census as RFC 4180 CSV in UTF-8 with CR LF line ends: a header record "Level",
// "Name", "Count", "Total" and the attribute names (the sizes' with their unit,
// ColumnHead), then one record per row: its count per piece of its parent, its total
// (NestedTotals; an empty field where it does not fit 63 bits) and its texts; an empty
// field for a missing text. With `guard`, a text field that starts with "=", "+", "-", "@",
// a tab or a CR, which a spreadsheet would run as a formula, starts with "'" before it.
std::string RenderCsv(const OutputTable& table, bool guard, const SizeUnits* units = nullptr);

// Each file's census as RenderCsv gives it, preceded by the record "File", path; then the
// combined table, preceded by the record "All files", with a count column per file (headed
// by its path) before "Count", their sum, and "Total". An empty line between the parts.
// `guard` as for RenderCsv, paths included.
std::string RenderCsvPerFile(const std::vector<std::string>& paths,
                             const std::vector<OutputTable>& tables, const OutputTable& combined,
                             bool guard, const SizeUnits* units = nullptr);

}  // namespace kitroll
