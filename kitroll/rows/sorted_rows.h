#pragma once

// `--sort COLUMN,...`: the rows of a flat census in the order the user asks, each key a
// column (Name, Count or a shown attribute's), a leading '-' for descending.

#include <optional>
#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "census/census_table.h"
#include "rows/census_rows.h"
#include "rows/row_objects.h"

namespace kitroll {

struct SortKey {
  static constexpr int kName = -2;
  static constexpr int kCount = -1;
  int column = kName;  // kName, kCount or the index of a shown attribute
  bool descending = false;
};

// The keys of `spec` over the columns `shown` (none when attributes are ignored), names
// compared without case; false with `error` where one names no column or is given twice.
bool ParseSort(const std::string& spec, const AttribTable& shown, std::vector<SortKey>& keys,
               std::string& error);

// The rows of a flat census sorted by `keys`, the first key first; rows that all keys hold
// equal keep their order. Texts compare piece by piece, the numbers in them as numbers
// ("764 x 280 x 18" before "1800 x 300 x 18", "9" before "10" and "1e1" as much as "10") and
// before other characters, which compare byte for byte; a missing text goes last.
// Descending turns the whole order round. `objects`, when given, are moved along with their rows.
void SortEntries(CensusTable& table, const AttribTable& shown, const std::vector<SortKey>& keys,
                 std::vector<RowObjects>* objects = nullptr);
void SortRows(OutputTable& table, const std::vector<SortKey>& keys);

}  // namespace kitroll
