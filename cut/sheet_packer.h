// Items on as few sheets of one size as it can, every layout guillotine: each of several
// orders of the items is placed, item by item, into the free piece that it leaves least of
// (by area, or by the shorter side left), the piece divided by one of several rules; the run
// with the fewest sheets (then the fewest cuts) is kept. No random choice: the same items
// give the same layouts.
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
