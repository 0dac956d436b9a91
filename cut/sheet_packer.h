// Items on as few sheets of one size as it can, every layout guillotine. Each of six orders
// of the items (by area, longer side, perimeter, either side, shorter side) is placed item by
// item into a free piece by one of six rules (the piece it leaves least area of, or least
// side, or the lowest, on any open sheet or the first with room), the piece divided by one of
// four split rules; each run then empties its least filled sheets where the others' free
// pieces take their items. The run with the fewest sheets, then cuts, then cut length is kept.
// No random choice: the same items give the same layouts.
#pragma once

#include <vector>

#include "cut/sheet_layout.h"

namespace cut {

struct SheetSpec {
  Length length = 0, width = 0;
  Length kerf = 0, trim = 0;
};

struct SheetItem {
  Length length = 0;  // along the sheet's length when not turned
  Length width = 0;
  bool mayTurn = false;
};

bool Fits(const SheetSpec& sheet, const SheetItem& item);

// Every item must fit (Fits), else std::invalid_argument; the layouts' items index `items`.
std::vector<SheetLayout> PackSheets(const SheetSpec& sheet, const std::vector<SheetItem>& items);

}  // namespace cut
