/*
 * Plans the cutting in three steps. Each part is matched to the stock sizes it may come from, and
 * parts with the same kind and family of sizes form a group. Each group is then packed by
 * ChooseSizes, with callbacks that run the sheet or bar packer and translate its item numbers back
 * to part numbers. Identical layouts are merged with a count, and from those counts the last step
 * makes the shopping list, totals and notes. Part and stock numbers are indexes into the caller's
 * two vectors throughout.
 */
#include "cut/cut_plan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "cut/match.h"
#include "cut/mm_text.h"
#include "cut/sheet_packer.h"
#include "cut/size_choice.h"

namespace cut {
namespace {

// More sizes of one material than this are not all tried: the cheapest by usable area are.
constexpr std::size_t kMostSizes = 6;

// Parts with equal groups are packed together. The ordering makes the map visit groups in the same
// sequence for the same input.
struct Group {
  StockKind kind;
  std::vector<int> family;
  bool operator<(const Group& o) const {
    return kind != o.kind ? kind < o.kind : family < o.family;
  }
};

// For a bar the figure is price per volume, as its section is multiplied in. A size without a
// price is ranked by its usable area or volume itself, smaller first.
double CostPerArea(const StockItem& item) {
  const double area =
      ToMm(Usable(item.length, item.trim, item.kerf)) *
      (item.kind == StockKind::kSheet ? ToMm(Usable(item.width, item.trim, item.kerf))
                                      : ToMm(item.width) * ToMm(item.thickness));
  return item.price ? *item.price / area : area;
}

std::vector<int> Tried(std::vector<int> family, const std::vector<StockItem>& stock,
                       std::vector<std::string>& notes) {
  if (family.size() <= kMostSizes) return family;
  // Stable, so that sizes of equal cost keep the order of the stock list.
  std::stable_sort(family.begin(), family.end(),
                   [&](int a, int b) { return CostPerArea(stock[a]) < CostPerArea(stock[b]); });
  family.resize(kMostSizes);
  // Back to the order of the stock list, now that the cheapest have been picked.
  std::sort(family.begin(), family.end());
  const StockItem& first = stock[family[0]];
  notes.push_back("of the sizes of " + first.material + " only the " + std::to_string(kMostSizes) +
                  " cheapest by area were tried");
  return family;
}

// Two sheets with equal keys are cut alike and carry equal part names in the same places, though
// the part numbers may differ. The layout must have gone through ToParts first, as p.item is used
// as an index into `parts`.
std::string Key(int stock, const SheetLayout& layout, const std::vector<Part>& parts) {
  std::string key = std::to_string(stock);
  for (const Piece& p : layout.pieces) {
    key += "|" + std::to_string(p.rect.x) + "," + std::to_string(p.rect.y) + "," +
           std::to_string(p.rect.length) + "," + std::to_string(p.rect.width) + "," +
           std::to_string(static_cast<int>(p.use));
    if (p.use == PieceUse::kPart) key += "," + parts[p.item].name;
  }
  return key;
}

// Width and thickness are in the key because parts of equal length on one bar size can still
// differ in section.
std::string Key(int stock, const BarLayout& layout, const std::vector<Part>& parts,
                const std::vector<PartSize>& sizes) {
  std::string key = std::to_string(stock);
  for (const BarItem& i : layout.items)
    key += "|" + std::to_string(i.x) + "," + std::to_string(sizes[i.item].length) + "," +
           std::to_string(sizes[i.item].width) + "," + std::to_string(sizes[i.item].thickness) +
           "," + parts[i.item].name;
  return key;
}

// The order of layout.items is kept, which lets a copy's parts be matched to positions in the
// shared layout.
std::vector<int> ItemsOf(const SheetLayout& l) {
  std::vector<int> items;
  for (const PlacedItem& i : l.items) items.push_back(i.item);
  return items;
}

std::vector<int> ItemsOf(const BarLayout& l) {
  std::vector<int> items;
  for (const BarItem& i : l.items) items.push_back(i.item);
  return items;
}

// Adds a layout, or one more of an identical one.
template <class Result, class Layout>
void Add(std::vector<Result>& results, std::map<std::string, std::size_t>& seen,
         const std::string& key, int stock, Layout layout) {
  // The map stores the index that a new result is about to get; emplace leaves an existing entry
  // alone.
  auto [it, added] = seen.emplace(key, results.size());
  if (added) {
    Result r;
    r.stock = stock;
    // Must come before the layout is moved from.
    r.copies.push_back(ItemsOf(layout));
    r.layout = std::move(layout);
    results.push_back(std::move(r));
    return;
  }
  Result& r = results[it->second];
  ++r.count;
  r.copies.push_back(ItemsOf(layout));
}

// A packer numbers items from 0 within the list it was given. With `parts` {4, 9}, item 1 becomes
// part 9. Pieces that are not parts keep their item as it is.
SheetLayout ToParts(SheetLayout layout, const std::vector<int>& parts) {
  for (Piece& p : layout.pieces)
    if (p.use == PieceUse::kPart) p.item = parts[p.item];
  for (PlacedItem& i : layout.items) i.item = parts[i.item];
  return layout;
}

BarLayout ToParts(BarLayout layout, const std::vector<int>& parts) {
  for (BarItem& i : layout.items) i.item = parts[i.item];
  return layout;
}

// A volume that is missing, not finite or not above 0 gives way to the part's box.
double Volume(const Part& part) {
  if (part.volume && std::isfinite(*part.volume) && *part.volume > 0) return *part.volume;
  return part.length * part.width * part.thickness;
}

// What a stock line bought leaves out, as the totals and layouts take it.
void Assumed(const StockItem& item, std::vector<std::string>& notes) {
  const std::string what = "line " + std::to_string(item.line) + " (" + item.material + " " +
                           MmText(item.thickness) + " mm, " + MmText(item.length) + " x " +
                           MmText(item.width) + " mm)";
  if (item.kerfAssumed)
    notes.push_back(what + ": no kerf given, " + MmText(item.kerf) + " mm assumed");
  if (item.trimAssumed)
    notes.push_back(what + ": no trim given, " + MmText(item.trim) + " mm assumed");
  // Grain is mentioned for sheets only, as it plays no role when a bar is packed.
  if (item.grainAssumed && item.kind == StockKind::kSheet)
    notes.push_back(what + ": no grain given, " + (item.grain ? "yes" : "no") + " assumed");
  if (!item.price) notes.push_back(what + ": no price, left out of the cost");
  if (!item.density) notes.push_back(what + ": no density, its parts left out of the weight");
}

void Count(CutResult& result, const std::vector<Part>& parts, const std::vector<StockItem>& stock) {
  // Adds up the count per stock line over all groups, so each size appears once in the shopping
  // list, in stock order.
  std::map<int, int> bought;
  Totals& t = result.totals;
  auto weigh = [&](const StockItem& item, const std::vector<std::vector<int>>& copies) {
    for (const auto& copy : copies) {
      for (int p : copy) {
        if (item.density) {
          // mm^3 times 1e-9 is m^3, so the density is in kg/m^3: a 1000 x 500 x 20 mm part is 0.01
          // m^3 and weighs 7 kg at 700.
          t.weight += *item.density * Volume(parts[p]) * 1e-9;
        } else {
          ++t.partsWithoutWeight;
        }
      }
    }
  };
  for (const SheetResult& s : result.sheets) {
    bought[s.stock] += s.count;
    // The layout holds the cuts of one sheet; every copy repeats them.
    t.cuts += static_cast<long>(s.layout.cuts.size()) * s.count;
    t.cutLength += ToMm(s.layout.cutLength) * s.count;
    weigh(stock[s.stock], s.copies);
  }
  for (const BarResult& b : result.bars) {
    bought[b.stock] += b.count;
    const auto cuts = static_cast<long>(b.layout.cuts.size()) * b.count;
    t.cuts += cuts;
    t.cutLength += ToMm(stock[b.stock].width) * static_cast<double>(cuts);
    weigh(stock[b.stock], b.copies);
  }
  for (const auto& [s, count] : bought) {
    BuyLine line{s, count, stock[s].price, stock[s].price ? *stock[s].price * count : 0};
    t.cost += line.cost;
    // One line without a price makes the cost incomplete for good.
    t.costComplete = t.costComplete && line.price.has_value();
    result.buy.push_back(line);
    Assumed(stock[s], result.notes);
  }
}

}  // namespace

bool CutResult::FitsNowhere() const {
  return std::any_of(unplaced.begin(), unplaced.end(),
                     [](const Unplaced& u) { return u.fitsNowhere; });
}

CutResult PlanCuts(const std::vector<Part>& parts, const std::vector<StockItem>& stock) {
  CutResult result;
  std::vector<PartSize> sizes;
  std::map<Group, std::vector<int>> groups;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    // One entry for every part, matched or not, so that `sizes` and `parts` share their indexes.
    sizes.push_back(Ordered(parts[p]));
    Match m = MatchPart(parts[p], sizes.back(), stock);
    if (m.family.empty()) {
      result.unplaced.push_back(Unplaced{static_cast<int>(p), m.reason, m.fitsNowhere});
    } else {
      // Parts land in a group in ascending order, and the family is moved into the key.
      groups[Group{m.kind, std::move(m.family)}].push_back(static_cast<int>(p));
    }
  }
  auto holds = [&](int s, int p) { return Holds(stock[s], sizes[p]); };
  auto volume = [&](int p) { return Volume(parts[p]); };
  auto sheetItems = [](const SheetLayout& l) { return ItemsOf(l); };
  auto barItems = [](const BarLayout& l) { return ItemsOf(l); };
  // Shared by all groups, so that identical layouts from different groups merge too.
  std::map<std::string, std::size_t> seen;
  for (const auto& [group, members] : groups) {
    const std::vector<int> tried = Tried(group.family, stock, result.notes);
    if (group.kind == StockKind::kSheet) {
      // `sub` holds part numbers; the items are built in its order, which is what ToParts relies
      // on to translate back.
      auto pack = [&](int s, const std::vector<int>& sub) {
        std::vector<SheetItem> items;
        for (int p : sub)
          items.push_back(SheetItem{sizes[p].length, sizes[p].width, !stock[s].grain});
        std::vector<SheetLayout> layouts;
        for (SheetLayout& l : PackSheets(SpecOf(stock[s]), items))
          layouts.push_back(ToParts(std::move(l), sub));
        return layouts;
      };
      for (auto& a :
           ChooseSizes<SheetLayout>(tried, members, stock, holds, pack, sheetItems, volume))
        for (SheetLayout& l : a.layouts) {
          const std::string key = Key(a.stock, l, parts);
          Add(result.sheets, seen, key, a.stock, std::move(l));
        }
    } else {
      auto pack = [&](int s, const std::vector<int>& sub) {
        std::vector<Length> items;
        for (int p : sub) items.push_back(sizes[p].length);
        std::vector<BarLayout> layouts;
        for (BarLayout& l : PackBars(BarSpecOf(stock[s]), items))
          layouts.push_back(ToParts(std::move(l), sub));
        return layouts;
      };
      for (auto& a : ChooseSizes<BarLayout>(tried, members, stock, holds, pack, barItems, volume))
        for (BarLayout& l : a.layouts) {
          // The prefix keeps bar keys apart from sheet keys: both live in `seen`, but their
          // indexes point into different result vectors.
          const std::string key = "bar" + Key(a.stock, l, parts, sizes);
          Add(result.bars, seen, key, a.stock, std::move(l));
        }
    }
  }
  // Has to run last, since merging still changes the counts and copies until every group is
  // packed.
  Count(result, parts, stock);
  return result;
}

}  // namespace cut
