#pragma once

// What changed between two censuses: rows matched by their path, whatever their place.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "output/census_output.h"
#include "output/output_rows.h"

namespace kitroll {

enum class DiffStatus { kSame, kAdded, kRemoved, kChanged };

struct TextChange {
  std::string column;
  std::optional<std::string> before, after;  // none: no text
};

struct DiffRow {
  DiffStatus status = DiffStatus::kSame;
  std::vector<std::string> path;  // the row's name last, the names of the rows above it first
  std::int64_t before = 0, after = 0;
  // For a changed or same row the shared columns whose texts differ; for an added or removed
  // row those where it has a text.
  std::vector<TextChange> texts;
};

struct CensusDiff {
  // Columns by name; where one census names two columns alike, the n-th of each match.
  std::vector<std::string> shared, onlyBefore, onlyAfter;
  std::vector<DiffRow> rows;  // every row of either census, same ones too, in tree order
  // Whether any row or any column differs.
  bool Differs() const;
};

// The rows of `before` and `after` (one count each) matched by path, where one parent
// holding several rows of one name matches the n-th of each, compared by count and by the
// texts of the columns they share.
CensusDiff DiffCensuses(const OutputTable& before, const OutputTable& after);

// One line per row that differs (with `all` per row), UTF-8:
// - TSV: status, path (names joined by "/", a "/" or "\\" in a name after a "\\"), old count,
//   new count, difference (+2, -1, 0), then for each text: column, old text, new text (" " for
//   none); lines end in LF, and control characters are '?' (TsvPath).
// - CSV: the same records after a header, CR LF, an empty field for no text; with `guard`,
//   the texts (not the counts and differences) guarded against formulas as a census's are.
// - JSON: {"columns": {"shared", "onlyOld", "onlyNew"}, "rows": [{"status", "path": [names],
//   "oldCount", "newCount", "difference", "texts": [{"column", "old", "new"}]}]}.
std::string RenderDiff(const CensusDiff& diff, Format format, bool all, bool guard);

// "added", "removed", "changed" or "same".
const char* StatusName(DiffStatus status);

}  // namespace kitroll
