#include "output/diff_output.h"

#include <nlohmann/json.hpp>

#include "output/tsv_output.h"
#include "output/csv_output.h"

namespace kitroll {

namespace {

using Json = nlohmann::ordered_json;

std::string Signed(std::int64_t value) {
  return (value > 0 ? "+" : "") + std::to_string(value);
}

// The names joined by "/", each "/" and "\\" in a name escaped by a "\\", so that a member B
// of A ("A/B") and a part named A/B ("A\\/B") never read alike.
std::string JoinedPath(const std::vector<std::string>& path) {
  std::string text;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i != 0) text += '/';
    for (const char c : path[i]) {
      if (c == '/' || c == '\\') text += '\\';
      text += c;
    }
  }
  return text;
}

// The row's fields as TSV and CSV hold them, `none` for no text.
std::vector<std::string> Fields(const DiffRow& row, const std::string& none) {
  std::vector<std::string> fields{StatusName(row.status), JoinedPath(row.path),
                                  std::to_string(row.before), std::to_string(row.after),
                                  Signed(row.after - row.before)};
  if (row.status == DiffStatus::kRenamed)
    fields.insert(fields.end(), {"row name", row.oldPath.back(), row.path.back()});
  for (const TextChange& change : row.texts) {
    fields.push_back(change.column);
    fields.push_back(change.before.value_or(none));
    fields.push_back(change.after.value_or(none));
  }
  return fields;
}

Json Text(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

std::string RenderJsonDiff(const CensusDiff& diff, bool all) {
  Json document;
  document["columns"] = {
      {"shared", diff.shared}, {"onlyOld", diff.onlyBefore}, {"onlyNew", diff.onlyAfter}};
  Json rows = Json::array();
  for (const DiffRow& row : diff.rows) {
    if (!all && row.status == DiffStatus::kSame) continue;
    Json texts = Json::array();
    for (const TextChange& change : row.texts)
      texts.push_back(
          {{"column", change.column}, {"old", Text(change.before)}, {"new", Text(change.after)}});
    Json out = {{"status", StatusName(row.status)}, {"path", row.path}};
    if (row.status == DiffStatus::kRenamed) out["oldPath"] = row.oldPath;
    out["oldCount"] = row.before;
    out["newCount"] = row.after;
    out["difference"] = row.after - row.before;
    out["texts"] = std::move(texts);
    rows.push_back(std::move(out));
  }
  document["rows"] = std::move(rows);
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace

std::string RenderDiff(const CensusDiff& diff, Format format, bool all, bool guard) {
  if (format == Format::kJson) return RenderJsonDiff(diff, all);
  std::string out;
  // The counts and the signed difference (+2) stay numbers; paths, columns and texts are
  // guarded.
  const std::vector<bool> numbers{false, false, true, true, true};
  if (format == Format::kCsv)
    AppendCsvRecord(
        out, {"Status", "Path", "Old", "New", "Difference", "Column", "Old text", "New text"},
        guard);
  for (const DiffRow& row : diff.rows) {
    if (!all && row.status == DiffStatus::kSame) continue;
    if (format == Format::kCsv) {
      AppendCsvRecord(out, Fields(row, ""), guard, numbers);
      continue;
    }
    // Control characters as the census's TSV has them, so that no name or text breaks a
    // line or a field.
    const std::vector<std::string> fields = Fields(row, " ");
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "\t" : "") + TsvPath(fields[i]);
    out += '\n';
  }
  return out;
}

}  // namespace kitroll
