#include "cut/sheet_packer.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "cut/piece_tree.h"
#include "cut/stock.h"

namespace cut {
namespace {

// How many of the newest sheets stay open to new items: enough that small items fill the
// holes of the sheets before, few enough that the time grows with the items, not their square.
constexpr std::size_t kOpenSheets = 24;

enum Split { kShorterLeftover, kLongerLeftover, kLargerPiece, kBalancedPieces, kSplits };
enum Order { kArea, kLongerSide, kPerimeter, kAcrossSide, kAlongSide, kShorterSide, kOrders };

struct Sheet {
  PieceTree tree;
  std::vector<int> free;
};

struct Run {
  std::vector<Sheet> sheets;
  std::size_t cuts = 0;
  Length cutLength = 0;

  // Fewer sheets, then fewer cuts, then less sawing.
  bool Better(const Run& o) const {
    if (sheets.size() != o.sheets.size()) return sheets.size() < o.sheets.size();
    return cuts != o.cuts ? cuts < o.cuts : cutLength < o.cutLength;
  }
};

struct Choice {
  std::size_t sheet = 0, slot = 0;
  bool turned = false;
  Length first = 0, second = 0;  // the score: less is better
};

std::vector<int> Sorted(const std::vector<SheetItem>& items, Order order) {
  auto key = [order](const SheetItem& i) -> std::array<Length, 2> {
    const Length longer = std::max(i.length, i.width), shorter = std::min(i.length, i.width);
    switch (order) {
      case kArea:
        return {i.length * i.width, longer};
      case kLongerSide:
        return {longer, shorter};
      case kPerimeter:
        return {longer + shorter, longer};
      case kAcrossSide:
        return {i.width, i.length};
      case kAlongSide:
        return {i.length, i.width};
      default:
        return {shorter, longer};
    }
  };
  std::vector<int> sorted(items.size());
  std::iota(sorted.begin(), sorted.end(), 0);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](int a, int b) { return key(items[a]) > key(items[b]); });
  return sorted;
}

bool SplitAlongFirst(Split split, const Rect& free, Length l, Length w) {
  const Length restL = free.length - l, restW = free.width - w;
  switch (split) {
    case kShorterLeftover:
      return restL <= restW;
    case kLongerLeftover:
      return restL > restW;
    case kLargerPiece:
      return free.length * restW >= restL * free.width;
    default:
      return free.length * restW < restL * free.width;
  }
}

class Packer {
 public:
  Packer(const SheetSpec& sheet, const std::vector<SheetItem>& items)
      : sheet_(sheet), items_(items) {
    for (const SheetItem& i : items) {
      const Length shorter = std::min(i.length, i.width);
      smallestL_ = std::min(smallestL_, i.mayTurn ? shorter : i.length);
      smallestW_ = std::min(smallestW_, i.mayTurn ? shorter : i.width);
    }
  }

  Run Pack(const std::vector<int>& order, bool byArea, Split split) const {
    Run run;
    for (int item : order) {
      const std::size_t from =
          run.sheets.size() > kOpenSheets ? run.sheets.size() - kOpenSheets : 0;
      Choice best;
      if (!Choose(run, from, item, byArea, best)) {
        run.sheets.push_back(NewSheet());
        Choose(run, run.sheets.size() - 1, item, byArea, best);
      }
      Place(run, best, item, split);
    }
    return run;
  }

 private:
  // The free piece of sheets `from` on that the item leaves least of, and whether there is one.
  bool Choose(const Run& run, std::size_t from, int item, bool byArea, Choice& best) const {
    bool found = false;
    const SheetItem& it = items_[item];
    for (std::size_t s = from; s < run.sheets.size(); ++s) {
      const Sheet& sheet = run.sheets[s];
      for (std::size_t slot = 0; slot < sheet.free.size(); ++slot) {
        const Rect& r = sheet.tree.nodes[sheet.free[slot]].rect;
        for (bool turned : {false, true}) {
          if (turned && !it.mayTurn) break;
          const Length l = turned ? it.width : it.length, w = turned ? it.length : it.width;
          if (l > r.length || w > r.width) continue;
          const Length area = r.length * r.width - l * w;
          const Length side = std::min(r.length - l, r.width - w);
          const Choice c{s, slot, turned, byArea ? area : side, byArea ? side : area};
          if (!found || c.first < best.first || (c.first == best.first && c.second < best.second)) {
            best = c;
            found = true;
          }
        }
      }
    }
    return found;
  }

  Sheet NewSheet() const {
    Sheet s;
    int usable = 0;
    s.tree = TrimmedSheet(sheet_.length, sheet_.width, sheet_.trim, sheet_.kerf, usable);
    s.free.push_back(usable);
    return s;
  }

  // A piece too small for every item is an offcut from the start.
  bool Useful(const Rect& r) const { return r.length >= smallestL_ && r.width >= smallestW_; }

  void Free(Sheet& sheet, int node) const {
    if (node >= 0 && Useful(sheet.tree.nodes[node].rect)) sheet.free.push_back(node);
  }

  void Place(Run& run, const Choice& c, int item, Split split) const {
    Sheet& sheet = run.sheets[c.sheet];
    const int node = sheet.free[c.slot];
    sheet.free.erase(sheet.free.begin() + static_cast<std::ptrdiff_t>(c.slot));
    const Length l = c.turned ? items_[item].width : items_[item].length;
    const Length w = c.turned ? items_[item].length : items_[item].width;
    const Rect r = sheet.tree.nodes[node].rect;
    const Direction outer =
        SplitAlongFirst(split, r, l, w) ? Direction::kAlong : Direction::kAcross;
    const Direction inner = outer == Direction::kAlong ? Direction::kAcross : Direction::kAlong;
    auto [strip, rest] =
        sheet.tree.Divide(node, outer, outer == Direction::kAlong ? w : l, sheet_.kerf);
    auto [part, beside] =
        sheet.tree.Divide(strip, inner, inner == Direction::kAlong ? w : l, sheet_.kerf);
    TreeNode& p = sheet.tree.nodes[part];
    p.use = PieceUse::kPart;
    p.item = item;
    p.turned = c.turned;
    Free(sheet, rest);
    Free(sheet, beside);
    if (strip != node) {
      ++run.cuts;
      run.cutLength += outer == Direction::kAlong ? r.length : r.width;
    }
    if (part != strip) {
      ++run.cuts;
      run.cutLength += inner == Direction::kAlong ? l : w;
    }
  }

  SheetSpec sheet_;
  const std::vector<SheetItem>& items_;
  Length smallestL_ = 0x7fffffffffffffff, smallestW_ = 0x7fffffffffffffff;
};

}  // namespace

bool Fits(const SheetSpec& sheet, const SheetItem& item) {
  const Length l = Usable(sheet.length, sheet.trim, sheet.kerf);
  const Length w = Usable(sheet.width, sheet.trim, sheet.kerf);
  return (item.length <= l && item.width <= w) ||
         (item.mayTurn && item.width <= l && item.length <= w);
}

std::vector<SheetLayout> PackSheets(const SheetSpec& sheet, const std::vector<SheetItem>& items) {
  const Packer packer(sheet, items);
  Run best;
  bool first = true;
  for (int order = 0; order < kOrders; ++order) {
    const std::vector<int> sorted = Sorted(items, static_cast<Order>(order));
    for (bool byArea : {true, false}) {
      for (int split = 0; split < kSplits; ++split) {
        Run run = packer.Pack(sorted, byArea, static_cast<Split>(split));
        if (first || run.Better(best)) {
          best = std::move(run);
          first = false;
        }
      }
    }
  }
  std::vector<SheetLayout> layouts;
  for (const Sheet& s : best.sheets) layouts.push_back(Sequence(s.tree));
  return layouts;
}

}  // namespace cut
