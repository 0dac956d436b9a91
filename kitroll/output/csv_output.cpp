#include "output/csv_output.h"

#include <string_view>

namespace kitroll {

namespace {

constexpr const char* kNewline = "\r\n";

void AppendField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The header names the counts; with `withTotal` the rows' total follows their counts.
void AppendTable(std::string& out, const OutputTable& table,
                 const std::vector<std::string>& countColumns, bool withTotal) {
  std::vector<std::string> header{"Level", "Name"};
  header.insert(header.end(), countColumns.begin(), countColumns.end());
  header.insert(header.end(), table.columns.begin(), table.columns.end());
  AppendCsvRecord(out, header);
  for (const OutputRow& row : table.rows) {
    out += std::to_string(row.level);
    out += ',';
    AppendField(out, row.name);
    for (std::int64_t count : row.counts) {
      out += ',';
      out += std::to_string(count);
    }
    if (withTotal) {
      out += ',';
      out += std::to_string(row.Total());
    }
    for (const std::optional<std::string>& text : row.texts) {
      out += ',';
      if (text) AppendField(out, *text);
    }
    out += kNewline;
  }
}

}  // namespace

void AppendCsvRecord(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    AppendField(out, fields[i]);
  }
  out += kNewline;
}

std::string RenderCsv(const OutputTable& table) {
  std::string out;
  AppendTable(out, table, {"Count"}, false);
  return out;
}

std::string RenderCsvPerFile(const std::vector<std::string>& paths,
                             const std::vector<OutputTable>& tables, const OutputTable& combined) {
  std::string out;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    AppendCsvRecord(out, {"File", paths[i]});
    AppendTable(out, tables[i], {"Count"}, false);
    out += kNewline;
  }
  AppendCsvRecord(out, {"All files"});
  std::vector<std::string> countColumns = paths;
  countColumns.push_back("Total");
  AppendTable(out, combined, countColumns, true);
  return out;
}

}  // namespace kitroll
