// What to buy and how to cut it: parts in, each with its material and sizes, the stock that
// can be bought in, and out the layouts of sheets and bars with their cuts, the parts that
// cannot be cut from any stock, the shopping list and its totals. Plain data both ways.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cut/bar_packer.h"
#include "cut/sheet_layout.h"
#include "cut/stock.h"

namespace cut {

struct Part {
  std::string name;
  std::string material;                         // matched to the stock's without case
  double length = 0, width = 0, thickness = 0;  // mm; put in order if they are not
  std::optional<double> volume;  // mm^3, where the model knows it; else its box counts
};

struct SheetResult {
  int stock = 0;                         // into the stock list
  SheetLayout layout;                    // its items are parts (of the first copy)
  int count = 1;                         // identical sheets, written once
  std::vector<std::vector<int>> copies;  // each copy's parts, in the order of layout.items
};

struct BarResult {
  int stock = 0;
  BarLayout layout;  // its items are parts (of the first copy)
  int count = 1;
  std::vector<std::vector<int>> copies;
};

struct Unplaced {
  int part = 0;
  std::string reason;
  bool fitsNowhere = false;  // there is stock of its material but it fits on none of it
};

struct BuyLine {
  int stock = 0;
  int count = 0;
  std::optional<double> price;
  double cost = 0;  // count x price; 0 without a price
};

struct Totals {
  double cost = 0;
  bool costComplete = true;    // false: a size bought has no price, and cost leaves it out
  double weight = 0;           // kg, of the parts cut
  int partsWithoutWeight = 0;  // cut from stock without a density, left out of weight
  long cuts = 0;
  double cutLength = 0;  // mm; a bar's cut runs across its width
};

struct CutResult {
  std::vector<SheetResult> sheets;
  std::vector<BarResult> bars;
  std::vector<Unplaced> unplaced;
  std::vector<BuyLine> buy;
  Totals totals;
  // What the plan assumed or left out: each stock line bought without a kerf, trim, grain,
  // price or density, and sizes not tried.
  std::vector<std::string> notes;

  bool FitsNowhere() const;  // a part that matched stock was not cut: the command exits 3
};

CutResult PlanCuts(const std::vector<Part>& parts, const std::vector<StockItem>& stock);

}  // namespace cut
