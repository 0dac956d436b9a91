#pragma once

#include <string>
#include <vector>

#include "rows/census_rows.h"

namespace kitroll {

// Appends one record, each field quoted where it holds a comma, quote, CR or LF, and CR LF.
// With `guard`, every field but the first `numbers` marks as a number is a text, and one that
// starts with "=", "+", "-", "@", a tab or a CR, which a spreadsheet would run as a formula,
// starts with "'" before it.
void AppendCsvRecord(std::string& out, const std::vector<std::string>& fields, bool guard,
                     const std::vector<bool>& numbers = {});

// One census as RFC 4180 CSV in UTF-8 with CR LF line ends: a header record "Level",
// "Name", "Count" and the attribute names, then one record per row; an empty field for a
// missing text. With `guard`, a text field that starts with "=", "+", "-", "@", a tab or a
// CR, which a spreadsheet would run as a formula, starts with "'" before it.
std::string RenderCsv(const OutputTable& table, bool guard);

// Each file's census as RenderCsv gives it, preceded by the record "File", path; then the
// combined table, preceded by the record "All files", with a count column per file (headed
// by its path) and "Total" in place of "Count". An empty line between the parts. `guard`
// as for RenderCsv, paths included.
std::string RenderCsvPerFile(const std::vector<std::string>& paths,
                             const std::vector<OutputTable>& tables, const OutputTable& combined,
                             bool guard);

}  // namespace kitroll
