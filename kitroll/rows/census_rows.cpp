/*
 * Merges the entries of one or more censuses into one table of UTF-8 rows, and works out nested
 * totals over such a table. UnionRows passes the entries, census by census, to a RowMatcher, whose
 * row numbers index the rows being built; counts and notes are attached under those numbers before
 * the rows go into tree order. NestedTotals depends on that order, since it finds a row's parent
 * among the rows just before it.
 */
#include "rows/census_rows.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include <nlohmann/json.hpp>

#include "attrib/attrib_store.h"
#include "rows/row_match.h"
#include "rows/row_notes.h"
#include "scene/host_text.h"

namespace kitroll {

namespace {

OutputRow MakeRow(const CensusEntry& entry, const AttribTable& attribs, bool ignoreAttributes,
                  int level, std::size_t censuses) {
  OutputRow row;
  row.level = level;
  row.name = scene::HostTextToUtf8(entry.name);
  row.node = entry.node;
  row.counts.assign(censuses, 0);
  if (!ignoreAttributes) row.texts = NodeTexts(entry.node, attribs);
  return row;
}

// Each row's note from its parts, taken whole where a row has one, as one census's rows do.
void Note(std::vector<OutputRow>& rows,
          std::vector<std::pair<std::size_t, const RowObjects*>>& parts, const AttribTable& shown,
          bool withGroups) {
  // Parts arrive census by census, so those of one row may lie apart, and the loop below joins
  // neighbours only. The sort is stable to keep the objects of earlier censuses first.
  std::stable_sort(parts.begin(), parts.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t at = 0; at < parts.size();) {
    std::size_t end = at + 1;
    while (end < parts.size() && parts[end].first == parts[at].first) ++end;
    OutputRow& row = rows[parts[at].first];
    if (end == at + 1) {
      row.note = NoteOf(row.node, *parts[at].second, shown, withGroups);
    } else {
      RowObjects all;
      for (std::size_t p = at; p < end; ++p) {
        const RowObjects& part = *parts[p].second;
        all.objects.insert(all.objects.end(), part.objects.begin(), part.objects.end());
        all.groups.insert(all.groups.end(), part.groups.begin(), part.groups.end());
      }
      row.note = NoteOf(row.node, all, shown, withGroups);
    }
    at = end;
  }
}

}  // namespace

std::vector<std::optional<std::string>> NodeTexts(INode* node, const AttribTable& attribs) {
  std::vector<std::optional<std::string>> texts;
  for (const AttribDef& def : attribs) {
    // A missing text still takes its slot, so that a text's index stays that of its column.
    std::optional<std::string_view> text = ViewAttribText(node, def.id);
    texts.push_back(text ? std::optional(scene::HostTextToUtf8(*text)) : std::nullopt);
  }
  return texts;
}

std::int64_t OutputRow::Count() const {
  return std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
}

std::vector<std::optional<std::int64_t>> NestedTotals(const OutputTable& table) {
  using Total = std::optional<std::int64_t>;
  std::vector<Total> totals;
  totals.reserve(table.rows.size());
  // The totals, census by census, of the latest row at each level above the next row.
  std::vector<std::vector<Total>> open;
  for (const OutputRow& row : table.rows) {
    // Drops the rows at this level or deeper, which leaves the parent last. For levels 0, 1, 1 the
    // third row cuts open from two entries to one.
    open.resize(std::min(open.size(), static_cast<std::size_t>(row.level)));
    std::vector<Total> own(row.counts.size());
    Total sum = 0;
    for (std::size_t i = 0; i < row.counts.size(); ++i) {
      // A top-level row multiplies by 1, and a parent without a count for this census gives 0. A
      // child counted 3 under a parent counted 2 comes to 6. A parent whose product overflowed has
      // no value, so its nested rows get none either.
      const Total parent = open.empty() ? Total(1) : i < open.back().size() ? open.back()[i] : 0;
      std::int64_t product = 0;
      if (parent && !__builtin_mul_overflow(row.counts[i], *parent, &product)) own[i] = product;
      // Once reset, sum stays empty: one census that overflows voids the row's total, while the
      // products of the others still reach the nested rows.
      if (!own[i] || !sum || __builtin_add_overflow(*sum, *own[i], &*sum)) sum.reset();
    }
    totals.push_back(sum);
    open.push_back(std::move(own));
  }
  return totals;
}

OutputTable UnionRows(const std::vector<const CensusTable*>& tables, const AttribTable& attribs,
                      const RowShape& options,
                      const std::vector<const std::vector<RowObjects>*>& objects) {
  RowMatcher matcher;
  std::vector<OutputRow> rows;
  // What each census's entry holds, under the row it went to, where the objects are known.
  std::vector<std::pair<std::size_t, const RowObjects*>> parts;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    matcher.StartCensus();
    // The list of objects may be shorter than that of tables; a census past its end counts as one
    // without known objects.
    const std::vector<RowObjects>* known = i < objects.size() ? objects[i] : nullptr;
    for (std::size_t e = 0; e < tables[i]->size(); ++e) {
      const CensusEntry& entry = (*tables[i])[e];
      if (!options.showSubgroups && entry.depth != 0) continue;
      const RowMatcher::Match match = matcher.Next(entry.depth, entry.name);
      if (match.added)
        rows.push_back(MakeRow(entry, attribs, options.ignoreAttributes, matcher.Level(match.row),
                               tables.size()));
      rows[match.row].counts[i] += entry.count;
      // Entry and objects share the index e, so a known list needs an element for every entry,
      // those skipped above included.
      if (known != nullptr) parts.emplace_back(match.row, &(*known)[e]);
    }
  }
  // Has to run before the reordering below, as parts refers to rows by the matcher's numbers.
  Note(rows, parts, options.ignoreAttributes ? AttribTable{} : attribs, options.showSubgroups);

  OutputTable out;
  if (!options.ignoreAttributes) {
    for (const AttribDef& def : attribs) out.columns.push_back(scene::HostTextToUtf8(def.name));
  }
  out.rows.reserve(rows.size());
  for (std::size_t row : matcher.TreeOrder()) out.rows.push_back(std::move(rows[row]));
  return out;
}

OutputTable CensusRows(const CensusTable& table, const AttribTable& attribs,
                       const RowShape& options, const std::vector<RowObjects>* objects) {
  if (objects == nullptr) return UnionRows({&table}, attribs, options);
  return UnionRows({&table}, attribs, options, {objects});
}

std::string ValidUtf8(const std::string& text) {
  // The JSON library's replacing writer does the checking; its string literal read back
  // is the text with the replacements.
  std::string literal =
      nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(literal).get<std::string>();
}

}  // namespace kitroll
