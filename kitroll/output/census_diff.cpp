#include "output/census_diff.h"

#include <algorithm>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "output/csv_output.h"
#include "output/row_match.h"

namespace kitroll {

namespace {

using Json = nlohmann::ordered_json;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct ColumnPair {
  std::size_t before, after;
};

// The columns of `after` that match those of `before`, the n-th of a name the n-th.
std::vector<ColumnPair> MatchColumns(const std::vector<std::string>& before,
                                     const std::vector<std::string>& after, CensusDiff& diff) {
  // Each name's columns in `after`, in order, and how many of them are taken.
  struct Named {
    std::vector<std::size_t> columns;
    std::size_t taken = 0;
  };
  std::unordered_map<std::string, Named> named;
  for (std::size_t j = 0; j < after.size(); ++j) named[after[j]].columns.push_back(j);
  std::vector<ColumnPair> pairs;
  std::vector<bool> taken(after.size(), false);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto found = named.find(before[i]);
    if (found == named.end() || found->second.taken == found->second.columns.size()) {
      diff.onlyBefore.push_back(before[i]);
      continue;
    }
    const std::size_t match = found->second.columns[found->second.taken++];
    taken[match] = true;
    diff.shared.push_back(before[i]);
    pairs.push_back({i, match});
  }
  for (std::size_t j = 0; j < after.size(); ++j)
    if (!taken[j]) diff.onlyAfter.push_back(after[j]);
  return pairs;
}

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
    rows.push_back({{"status", StatusName(row.status)},
                    {"path", row.path},
                    {"oldCount", row.before},
                    {"newCount", row.after},
                    {"difference", row.after - row.before},
                    {"texts", std::move(texts)}});
  }
  document["rows"] = std::move(rows);
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace

const char* StatusName(DiffStatus status) {
  switch (status) {
    case DiffStatus::kAdded:
      return "added";
    case DiffStatus::kRemoved:
      return "removed";
    case DiffStatus::kChanged:
      return "changed";
    case DiffStatus::kSame:
      break;
  }
  return "same";
}

bool CensusDiff::Differs() const {
  return !onlyBefore.empty() || !onlyAfter.empty() ||
         std::any_of(rows.begin(), rows.end(),
                     [](const DiffRow& row) { return row.status != DiffStatus::kSame; });
}

CensusDiff DiffCensuses(const OutputTable& before, const OutputTable& after) {
  CensusDiff diff;
  const std::vector<ColumnPair> columns = MatchColumns(before.columns, after.columns, diff);
  RowMatcher matcher;
  // Each matched row's place in either census, kNone where it lacks the row.
  std::vector<std::size_t> inBefore, inAfter;
  const OutputTable* sides[] = {&before, &after};
  std::vector<std::size_t>* places[] = {&inBefore, &inAfter};
  for (int side = 0; side < 2; ++side) {
    matcher.StartCensus();
    for (std::size_t i = 0; i < sides[side]->rows.size(); ++i) {
      const OutputRow& row = sides[side]->rows[i];
      const RowMatcher::Match match = matcher.Next(row.level, row.name);
      if (match.added) {
        inBefore.push_back(kNone);
        inAfter.push_back(kNone);
      }
      (*places[side])[match.row] = i;
    }
  }

  // The names of every matched row, for the paths.
  std::vector<const std::string*> names(matcher.Size());
  for (std::size_t row = 0; row < matcher.Size(); ++row)
    names[row] =
        inBefore[row] != kNone ? &before.rows[inBefore[row]].name : &after.rows[inAfter[row]].name;
  for (std::size_t row : matcher.TreeOrder()) {
    DiffRow out;
    for (std::size_t at = row; at != RowMatcher::kTop; at = matcher.Parent(at))
      out.path.push_back(*names[at]);
    std::reverse(out.path.begin(), out.path.end());
    const OutputRow* old = inBefore[row] != kNone ? &before.rows[inBefore[row]] : nullptr;
    const OutputRow* now = inAfter[row] != kNone ? &after.rows[inAfter[row]] : nullptr;
    out.before = old ? old->Total() : 0;
    out.after = now ? now->Total() : 0;
    for (const ColumnPair& pair : columns) {
      std::optional<std::string> a = old ? old->texts[pair.before] : std::nullopt;
      std::optional<std::string> b = now ? now->texts[pair.after] : std::nullopt;
      if (a != b) out.texts.push_back({before.columns[pair.before], std::move(a), std::move(b)});
    }
    out.status = !old                                            ? DiffStatus::kAdded
                 : !now                                          ? DiffStatus::kRemoved
                 : out.before != out.after || !out.texts.empty() ? DiffStatus::kChanged
                                                                 : DiffStatus::kSame;
    diff.rows.push_back(std::move(out));
  }
  return diff;
}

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
