#pragma once

// What changed between two censuses: rows matched by their names and texts, whatever their
// place.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rows/census_rows.h"

namespace kitroll {

enum class DiffStatus { kSame, kAdded, kRemoved, kChanged, kRenamed };

struct TextChange {
  std::string column;
  std::optional<std::string> before, after;  // none: no text
};

struct DiffRow {
  DiffStatus status = DiffStatus::kSame;
  std::vector<std::string> path;     // the row's name last, the names of the rows above it first
  std::vector<std::string> oldPath;  // a renamed row's path in the old census
  std::int64_t before = 0, after = 0;
  // For a changed, renamed or same row the shared columns whose texts differ (where both
  // censuses tell each object's texts, those of the objects that changed); for an added or
  // removed row those where it has a text.
  std::vector<TextChange> texts;
};

// The objects counted into one row that have one set of texts, one per column.
struct ObjectTexts {
  std::vector<std::optional<std::string>> texts;
  std::int64_t count = 0;
};

// Each row's objects, by the row's place in its table.
using TableObjects = std::vector<std::vector<ObjectTexts>>;

struct CensusDiff {
  // Columns by name; where one census names two columns alike, the n-th of each match.
  std::vector<std::string> shared, onlyBefore, onlyAfter;
  std::vector<DiffRow> rows;  // every row of either census, same ones too, in tree order
  // Whether any row or any column differs.
  bool Differs() const;
};

// The rows of `before` and `after` (one count each) matched as MatchRows pairs them on the
// columns they share, compared by count and by those columns' texts. Where both censuses'
// objects are given, a row's objects are compared rather than its first one's texts: the
// objects alike in both are no change, those left over pair nearest first (fewest texts
// differing), each pair's differing texts a change, and the rest only counted.
CensusDiff DiffCensuses(const OutputTable& before, const OutputTable& after,
                        const TableObjects* beforeObjects = nullptr,
                        const TableObjects* afterObjects = nullptr);

// "added", "removed", "changed", "renamed" or "same".
const char* StatusName(DiffStatus status);

}  // namespace kitroll
