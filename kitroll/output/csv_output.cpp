#include "output/csv_output.h"

#include <string_view>

#include "record/size_heads.h"

namespace kitroll {

namespace {

constexpr const char* kNewline = "\r\n";

// Whether a spreadsheet would take a text field for a formula (or for the start of one,
// after a tab or CR that it drops).
bool LooksLikeFormula(std::string_view field) {
  return !field.empty() &&
         std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

// A text field; with `guard`, one that a spreadsheet would run gets a leading "'", which
// shows it as text. The numbers are no text fields.
void AppendField(std::string& out, std::string_view field, bool guard) {
  const std::string_view quote = guard && LooksLikeFormula(field) ? "'" : "";
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += quote;
    out += field;
    return;
  }
  out += '"';
  out += quote;
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The header names the counts, the columns by ColumnHead; `countColumns` head a count each
// where there are several (one per file), before the count of all and the total.
void AppendTable(std::string& out, const OutputTable& table,
                 const std::vector<std::string>& countColumns, const SizeUnits* units, bool guard) {
  std::vector<std::string> header{"Level", "Name"};
  header.insert(header.end(), countColumns.begin(), countColumns.end());
  header.insert(header.end(), {"Count", "Total"});
  for (const std::string& column : table.columns) header.push_back(ColumnHead(column, units));
  AppendCsvRecord(out, header, guard);
  const std::vector<std::optional<std::int64_t>> totals = NestedTotals(table);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const OutputRow& row = table.rows[r];
    out += std::to_string(row.level);
    out += ',';
    AppendField(out, row.name, guard);
    if (!countColumns.empty())
      for (std::int64_t count : row.counts) {
        out += ',';
        out += std::to_string(count);
      }
    out += ',';
    out += std::to_string(row.Count());
    out += ',';
    if (totals[r]) out += std::to_string(*totals[r]);
    for (const std::optional<std::string>& text : row.texts) {
      out += ',';
      if (text) AppendField(out, *text, guard);
    }
    out += kNewline;
  }
}

}  // namespace

void AppendCsvRecord(std::string& out, const std::vector<std::string>& fields, bool guard,
                     const std::vector<bool>& numbers) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    AppendField(out, fields[i], guard && !(i < numbers.size() && numbers[i]));
  }
  out += kNewline;
}

std::string RenderCsv(const OutputTable& table, bool guard, const SizeUnits* units) {
  std::string out;
  AppendTable(out, table, {}, units, guard);
  return out;
}

std::string RenderCsvPerFile(const std::vector<std::string>& paths,
                             const std::vector<OutputTable>& tables, const OutputTable& combined,
                             bool guard, const SizeUnits* units) {
  std::string out;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    AppendCsvRecord(out, {"File", paths[i]}, guard);
    AppendTable(out, tables[i], {}, units, guard);
    out += kNewline;
  }
  AppendCsvRecord(out, {"All files"}, guard);
  AppendTable(out, combined, paths, units, guard);
  return out;
}

}  // namespace kitroll
