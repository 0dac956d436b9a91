// An independent check of what the packer gives: it replays each sheet's cuts on a sheet of
// its own from the stock's sizes and kerf alone, and each bar's cuts on a bar, and holds the
// parts to the pieces that the saw leaves. It shares no code with the packer beyond the
// result's plain types.
#pragma once

#include <string>
#include <vector>

#include "cut/cut_plan.h"

namespace cutcheck {

// Each problem as a sentence; none when the layout is sound. `parts` gives each item's
// own length and width (length >= width), in mm.
struct ItemSize {
  double length = 0, width = 0;
};

std::vector<std::string> CheckSheet(const cut::SheetLayout& layout, const cut::StockItem& sheet,
                                    const std::vector<ItemSize>& items);

std::vector<std::string> CheckBar(const cut::BarLayout& layout, const cut::StockItem& bar,
                                  const std::vector<cut::Part>& parts);

// Every layout of the result checked, every part cut exactly once or listed as not cut, the
// copies of a layout alike, and the totals of cuts and cut length recounted.
std::vector<std::string> CheckResult(const cut::CutResult& result,
                                     const std::vector<cut::Part>& parts,
                                     const std::vector<cut::StockItem>& stock);

}  // namespace cutcheck
