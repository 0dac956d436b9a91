#pragma once

// The rows of two censuses paired by what they hold: by name under a paired parent, then by
// their texts, then as renamed by the texts that tell a part by its geometry.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rows/census_rows.h"

namespace kitroll {

constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

// A column of each census that the diff compares.
struct ColumnPair {
  std::size_t before, after;
};

struct MatchedRow {
  std::size_t before = kNoRow, after = kNoRow;  // the row of either census, kNoRow for none
  std::size_t parent = kNoRow;                  // the place of its parent in the match
  bool renamed = false;                         // paired by its geometry under another name
};

// Every row of either census, each after its parent and that parent's earlier rows: under
// each pair of parents (and at top level) the rows of `before` in order, then those only in
// `after`. Rows of one name pair first where all their texts in `columns` agree, then
// nearest first (fewest texts differing, ties by order); a row left over in `before` and
// one in `after` then pair as renamed where the texts that identify a part (`shape` where
// it is a column, and its size: `size`, or `length`, `width` and `thickness`; `area` and
// `volume` where they are columns) are all there, not empty, alike, and alike for no other
// row left over on either side.
std::vector<MatchedRow> MatchRows(const OutputTable& before, const OutputTable& after,
                                  const std::vector<ColumnPair>& columns);

struct NearPair {
  std::size_t before, after;
  std::int64_t count;  // how many of each the pair takes
};

// Pairs `counts` of items of two lists, the nearest by `distance` first, ties by place in
// the first list, then in the second, each item as often as its count lets it.
std::vector<NearPair> NearestPairs(
    const std::vector<std::int64_t>& before, const std::vector<std::int64_t>& after,
    const std::function<std::size_t(std::size_t, std::size_t)>& distance);

}  // namespace kitroll
