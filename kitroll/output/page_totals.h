#pragma once

// The totals under a page's table: pieces and the sums of its area, volume and weight
// columns, per text of its material column.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rows/census_rows.h"

namespace kitroll {

struct ColumnSum {
  double sum = 0;
  std::int64_t without = 0;  // the pieces whose row gives no number in the column
};

struct MaterialTotals {
  std::string material;  // the column's text; empty where rows give none
  std::int64_t pieces = 0;
  std::vector<ColumnSum> sums;  // one per PageTotals::summed
  // Pieces whose numbers are their row's first object's while the row's objects differ in
  // the material or a summed column, or whose assembly's instances differ.
  std::int64_t unsure = 0;
};

struct PageTotals {
  std::optional<std::size_t> material;    // the column named material, without case
  std::vector<std::size_t> summed;        // the area, volume and weight columns, as present
  std::vector<MaterialTotals> materials;  // in order of first sight; one without a material column
  MaterialTotals all;
  // Rows with rows nested in them: assemblies, whose parts are the pieces.
  std::int64_t assemblies = 0;
  // The pieces are more than 63 bits hold: no totals.
  bool tooMany = false;
};

// Each row's pieces are its total (NestedTotals); a row with rows nested in it counts as an
// assembly and not as pieces.
PageTotals TotalsOf(const OutputTable& table);

}  // namespace kitroll
