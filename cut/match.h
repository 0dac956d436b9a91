// Which stock a part can be cut from: a sheet of its material and thickness (to 0.1 mm), or
// else a bar of its material whose section holds the part's width and thickness either way
// round. A part that matches stock but fits on none of it is told apart from one whose
// material has no stock at all.
#pragma once

#include <string>
#include <vector>

#include "cut/cut_plan.h"
#include "cut/sheet_packer.h"

namespace cut {

constexpr Length kThicknessTolerance = 100;  // 0.1 mm

struct PartSize {
  Length length = 0, width = 0, thickness = 0;  // length >= width >= thickness
};

struct Match {
  StockKind kind = StockKind::kSheet;
  // The sizes that it is packed among: the sheets of its thickness, or the bars whose section
  // holds it; at least one of them holds it. Empty when none does.
  std::vector<int> family;
  std::string reason;  // why none does
  bool fitsNowhere = false;
};

// All zero where a side is not finite, not above 0 or above 100 m.
PartSize Ordered(const Part& part);

// Whether one piece of `item` holds the part, turned where the grain allows.
bool Holds(const StockItem& item, const PartSize& size);

// `size` is Ordered(part).
Match MatchPart(const Part& part, const PartSize& size, const std::vector<StockItem>& stock);

SheetSpec SpecOf(const StockItem& item);
BarSpec BarSpecOf(const StockItem& item);

}  // namespace cut
