/*
 * Adds up a table's pieces and measures, for the whole table and for each material. TotalsOf finds
 * the columns by name, then walks the rows once in display order, where a row followed by a deeper
 * one is an assembly and the others are pieces. Add enters each row of pieces twice, under its
 * material and under the grand total.
 */
#include "output/page_totals.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "output/page_numbers.h"

namespace kitroll {

namespace {

constexpr std::array<std::string_view, 3> kSummed{"area", "volume", "weight"};

bool Varies(const OutputRow& row, std::size_t column) {
  return std::find(row.note.varying.begin(), row.note.varying.end(), column) !=
         row.note.varying.end();
}

void Add(MaterialTotals& totals, const OutputRow& row, std::int64_t pieces,
         const std::vector<std::size_t>& summed, bool unsure) {
  totals.pieces += pieces;
  if (unsure) totals.unsure += pieces;
  totals.sums.resize(summed.size());
  for (std::size_t s = 0; s < summed.size(); ++s) {
    const std::optional<std::string>& text = row.texts[summed[s]];
    // Texts are taken per piece: "0.5" on a row of 4 pieces adds 2 to the sum, while a missing or
    // non-numeric text adds 4 to `without`.
    const std::optional<double> number = text ? NumberOf(*text) : std::nullopt;
    if (number) {
      totals.sums[s].sum += *number * static_cast<double>(pieces);
    } else {
      totals.sums[s].without += pieces;
    }
  }
}

}  // namespace

PageTotals TotalsOf(const OutputTable& table) {
  PageTotals totals;
  for (std::size_t c = 0; c < table.columns.size(); ++c)
    if (NamedNoCase(table.columns[c], "material") && !totals.material) totals.material = c;
  // The order is that of kSummed, not of the table: with Weight at 0 and Area at 1, `summed` is
  // {1, 0}. The first column of a name wins.
  for (std::string_view name : kSummed)
    for (std::size_t c = 0; c < table.columns.size(); ++c)
      if (NamedNoCase(table.columns[c], name)) {
        totals.summed.push_back(c);
        break;
      }
  totals.all.sums.resize(totals.summed.size());
  const std::vector<std::optional<std::int64_t>> pieces = NestedTotals(table);
  // Whether each level's latest row's assembly's instances differ.
  std::vector<bool> differ;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const OutputRow& row = table.rows[r];
    const std::size_t level = static_cast<std::size_t>(std::max(row.level, 0));
    // Cutting to this level drops what earlier, deeper rows left. A difference in an assembly then
    // passes down, level by level, to the rows nested in it.
    differ.resize(level + 1);
    differ[level] = row.note.groups > 0 || (level > 0 && differ[level - 1]);
    if (r + 1 < table.rows.size() && table.rows[r + 1].level > row.level) {
      ++totals.assemblies;
      continue;
    }
    bool unsure = differ[level];
    if (totals.material) unsure = unsure || Varies(row, *totals.material);
    for (std::size_t c : totals.summed) unsure = unsure || Varies(row, c);
    const std::string material =
        totals.material ? row.texts[*totals.material].value_or("") : std::string();
    auto at = std::find_if(totals.materials.begin(), totals.materials.end(),
                           [&](const MaterialTotals& m) { return m.material == material; });
    if (at == totals.materials.end()) {
      totals.materials.push_back({material, 0, {}, 0});
      at = totals.materials.end() - 1;
    }
    std::int64_t sum = 0;
    // Add does not check for overflow, so the new grand total is tried here before either call
    // changes anything.
    if (!pieces[r] || __builtin_add_overflow(totals.all.pieces, *pieces[r], &sum)) {
      // No total would be true: the page says so instead.
      return PageTotals{totals.material, totals.summed, {}, {}, 0, true};
    }
    Add(*at, row, *pieces[r], totals.summed, unsure);
    Add(totals.all, row, *pieces[r], totals.summed, unsure);
  }
  return totals;
}

}  // namespace kitroll
