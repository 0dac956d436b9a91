/*
 * Compares two census tables and reports each row's status, paths, counts and changed texts.
 * DiffCensuses first pairs the columns by name, hands those pairs to MatchRows to pair the rows,
 * then walks the matched rows once, building each result from its parent's. Texts are compared row
 * against row, or object against object through ObjectChanges where both sides supply objects. The
 * column pairs run through all of it, since a shared column may stand at different places in the
 * two tables.
 */
#include "compare/census_diff.h"

#include <algorithm>
#include <unordered_map>

#include "compare/diff_match.h"

namespace kitroll {

namespace {

// The columns of `after` that match those of `before`, the n-th of a name the n-th.
std::vector<ColumnPair> MatchColumns(const std::vector<std::string>& before,
                                     const std::vector<std::string>& after, CensusDiff& diff) {
  // Each name's columns in `after`, in order, and how many of them are taken.
  struct Named {
    std::vector<std::size_t> columns;
    std::size_t taken = 0;
  };
  // With before = A, B, A and after = A, A, C, the first A pairs with column 0 and the second with
  // column 1, B goes to onlyBefore and C to onlyAfter.
  std::unordered_map<std::string, Named> named;
  for (std::size_t j = 0; j < after.size(); ++j) named[after[j]].columns.push_back(j);
  std::vector<ColumnPair> pairs;
  std::vector<bool> taken(after.size(), false);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto found = named.find(before[i]);
    // A name that `after` has fewer times than `before` runs out here, and its surplus columns
    // count as only in the old census.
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

// The texts that changed between two rows' objects: those alike on both sides left out, the
// others paired nearest first, each change once.
std::vector<TextChange> ObjectChanges(const std::vector<ObjectTexts>& old,
                                      const std::vector<ObjectTexts>& now,
                                      const std::vector<ColumnPair>& columns,
                                      const std::vector<std::string>& names) {
  // The objects of either side by their texts in the shared columns, counts netted.
  struct Kind {
    // Point into the caller's lists, which must stay unchanged until the changes are built.
    const ObjectTexts* old = nullptr;
    const ObjectTexts* now = nullptr;
    std::int64_t balance = 0;  // how many more the new row has
  };
  std::vector<Kind> kinds;
  std::unordered_map<std::string, std::size_t> places;
  auto add = [&](const ObjectTexts& objects, bool after) {
    std::string key;
    for (const ColumnPair& pair : columns) {
      const std::optional<std::string>& text = objects.texts[after ? pair.after : pair.before];
      // The length before each text keeps keys unambiguous even where a text holds ':' or ';':
      // "ab" gives "2:ab;", an empty text "0:;" and no text "-;".
      key += text ? std::to_string(text->size()) + ':' + *text + ';' : std::string("-;");
    }
    const auto [at, added] = places.try_emplace(std::move(key), kinds.size());
    if (added) kinds.emplace_back();
    // Taken only after the emplace_back above, which may move the vector's elements.
    Kind& kind = kinds[at->second];
    (after ? kind.now : kind.old) = &objects;
    // Objects found on both sides cancel out: 3 old and 5 new with the same texts leave a balance
    // of 2, so only 2 go on to be paired.
    kind.balance += after ? objects.count : -objects.count;
  };
  for (const ObjectTexts& objects : old) add(objects, false);
  for (const ObjectTexts& objects : now) add(objects, true);
  std::vector<const ObjectTexts*> gone, come;
  std::vector<std::int64_t> goneCounts, comeCounts;
  for (const Kind& kind : kinds) {
    if (kind.balance < 0) {
      gone.push_back(kind.old);
      goneCounts.push_back(-kind.balance);
    } else if (kind.balance > 0) {
      come.push_back(kind.now);
      comeCounts.push_back(kind.balance);
    }
  }
  // Indexes `gone` and `come`, not the rows' own lists, so it fits the pairs that NearestPairs
  // returns.
  auto differs = [&](const ColumnPair& column, std::size_t i, std::size_t j) {
    return gone[i]->texts[column.before] != come[j]->texts[column.after];
  };
  const std::vector<NearPair> pairs =
      NearestPairs(goneCounts, comeCounts, [&](std::size_t i, std::size_t j) {
        std::size_t differing = 0;
        for (const ColumnPair& column : columns) differing += differs(column, i, j);
        return differing;
      });
  std::vector<TextChange> changes;
  // Objects left without a partner appear in no pair and so add no text change; they show in the
  // row's counts alone.
  for (const NearPair& pair : pairs) {
    for (const ColumnPair& column : columns) {
      if (!differs(column, pair.before, pair.after)) continue;
      TextChange change{names[column.before], gone[pair.before]->texts[column.before],
                        come[pair.after]->texts[column.after]};
      // Several pairs can carry the same change, as when two kinds of object both go from "oak" to
      // "ash" in one column; it is listed once.
      const bool seen = std::any_of(changes.begin(), changes.end(), [&](const TextChange& c) {
        return c.column == change.column && c.before == change.before && c.after == change.after;
      });
      if (!seen) changes.push_back(std::move(change));
    }
  }
  return changes;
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
    case DiffStatus::kRenamed:
      return "renamed";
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

CensusDiff DiffCensuses(const OutputTable& before, const OutputTable& after,
                        const TableObjects* beforeObjects, const TableObjects* afterObjects) {
  CensusDiff diff;
  const std::vector<ColumnPair> columns = MatchColumns(before.columns, after.columns, diff);
  const std::vector<MatchedRow> matched = MatchRows(before, after, columns);
  // Each row's path in the old census, for the renamed rows below a renamed one.
  std::vector<std::vector<std::string>> oldPaths;
  oldPaths.reserve(matched.size());
  diff.rows.reserve(matched.size());
  // MatchRows puts a parent before its children, so the parent's entries in diff.rows and oldPaths
  // exist by the time a child asks for them. match.parent is a place in this order, not a row
  // number of either table.
  for (const MatchedRow& match : matched) {
    const OutputRow* old = match.before != kNoRow ? &before.rows[match.before] : nullptr;
    const OutputRow* now = match.after != kNoRow ? &after.rows[match.after] : nullptr;
    DiffRow out;
    std::vector<std::string> oldPath;
    if (match.parent != kNoRow) {
      out.path = diff.rows[match.parent].path;
      oldPath = oldPaths[match.parent];
    }
    out.path.push_back(now ? now->name : old->name);
    // The old path is kept for every row, renamed or not, because a row below may need it. If
    // "Door" became "Gate", its child "Hinge" has the path Gate, Hinge and the old path Door,
    // Hinge. An added row has no old name and puts its new one in.
    oldPath.push_back(old ? old->name : now->name);
    out.before = old ? old->Count() : 0;
    out.after = now ? now->Count() : 0;
    // Both object lists are indexed by their own table's row numbers, so each needs an entry for
    // every row of its table.
    if (old && now && beforeObjects && afterObjects) {
      out.texts = ObjectChanges((*beforeObjects)[match.before], (*afterObjects)[match.after],
                                columns, before.columns);
    } else {
      for (const ColumnPair& pair : columns) {
        // A missing side counts as having no text, so an added or removed row lists just the
        // columns where it has one. No text and an empty text differ.
        std::optional<std::string> a = old ? old->texts[pair.before] : std::nullopt;
        std::optional<std::string> b = now ? now->texts[pair.after] : std::nullopt;
        if (a != b) out.texts.push_back({before.columns[pair.before], std::move(a), std::move(b)});
      }
    }
    // The order of the tests matters: a renamed row whose count or texts changed too is reported
    // as renamed, and its counts and texts still tell the rest.
    out.status = !old                                            ? DiffStatus::kAdded
                 : !now                                          ? DiffStatus::kRemoved
                 : match.renamed                                 ? DiffStatus::kRenamed
                 : out.before != out.after || !out.texts.empty() ? DiffStatus::kChanged
                                                                 : DiffStatus::kSame;
    if (match.renamed) out.oldPath = oldPath;
    oldPaths.push_back(std::move(oldPath));
    diff.rows.push_back(std::move(out));
  }
  return diff;
}

}  // namespace kitroll
