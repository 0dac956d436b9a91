#include "cut/sheet_packer.h"

#include <algorithm>
#include <array>
#include <future>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "cut/piece_tree.h"
#include "cut/stock.h"

namespace cut {
namespace {

// How many of the newest sheets stay open to new items: enough that small items fill the
// holes of the sheets before, few enough that the time grows with the items, not their square.
constexpr std::size_t kOpenSheets = 100;
// How many of the least filled sheets the last pass tries to empty, each time one empties.
constexpr std::size_t kEmptyTries = 3;
// How many items make it worth packing runs on threads of their own.
constexpr std::size_t kItemsForThreads = 100;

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

// How a run places each item: into the free piece that it leaves the least area of, or the
// shortest side, or the one nearest the sheet's edge and then its end (shelves of items, as
// the saw likes them); among all open sheets, or on the first that has room; dividing the
// piece by a split rule.
enum Fit { kLeastArea, kShortestSide, kLowest };

struct Rule {
  Fit fit = kLeastArea;
  bool firstSheet = false;
  Split split = kShorterLeftover;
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

  Run Pack(const std::vector<int>& order, const Rule& rule) const {
    Run run;
    for (int item : order) {
      const std::size_t from =
          run.sheets.size() > kOpenSheets ? run.sheets.size() - kOpenSheets : 0;
      Choice best;
      if (!Choose(run, from, item, rule, best)) {
        run.sheets.push_back(NewSheet());
        if (!Choose(run, run.sheets.size() - 1, item, rule, best))
          throw std::logic_error("PackSheets: a fitting item finds no room on a new sheet");
      }
      Place(run, best, item, rule.split);
    }
    return run;
  }

  // Empties the least filled sheets where the other sheets' free pieces take all of their items.
  void Improve(Run& run, Split split) const {
    for (bool emptied = true; emptied && run.sheets.size() > 1;) {
      emptied = false;
      std::vector<std::pair<Length, std::size_t>> fill;
      for (std::size_t s = 0; s < run.sheets.size(); ++s) fill.emplace_back(Used(run.sheets[s]), s);
      std::sort(fill.begin(), fill.end());
      for (std::size_t k = 0; k < std::min(kEmptyTries, fill.size()) && !emptied; ++k) {
        Run trial = run;
        if (Absorb(trial, fill[k].second, split)) {
          run = std::move(trial);
          emptied = true;
        }
      }
    }
  }

 private:
  static Length Used(const Sheet& sheet) {
    Length used = 0;
    for (const TreeNode& n : sheet.tree.nodes)
      if (n.use == PieceUse::kPart) used += n.rect.length * n.rect.width;
    return used;
  }

  // Moves every item of sheet `victim` into the free pieces of the others; false when one finds
  // no room.
  bool Absorb(Run& run, std::size_t victim, Split split) const {
    std::vector<int> moved;
    for (const TreeNode& n : run.sheets[victim].tree.nodes)
      if (n.use == PieceUse::kPart) moved.push_back(n.item);
    std::stable_sort(moved.begin(), moved.end(), [&](int a, int b) {
      return items_[a].length * items_[a].width > items_[b].length * items_[b].width;
    });
    run.sheets.erase(run.sheets.begin() + static_cast<std::ptrdiff_t>(victim));
    for (int item : moved) {
      Choice best;
      if (!Choose(run, 0, item, Rule{kLeastArea, false, split}, best)) return false;
      Place(run, best, item, split);
    }
    return true;
  }

  // The free piece of sheets `from` on that the item leaves least of, and whether there is one.
  bool Choose(const Run& run, std::size_t from, int item, const Rule& rule, Choice& best) const {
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
          Choice c{s, slot, turned, area, side};
          if (rule.fit == kShortestSide) std::swap(c.first, c.second);
          if (rule.fit == kLowest) c.first = r.y * 0x100000 + r.x;
          if (!found || c.first < best.first || (c.first == best.first && c.second < best.second)) {
            best = c;
            found = true;
          }
        }
      }
      if (found && rule.firstSheet) break;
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
  for (const SheetItem& i : items)
    if (!Fits(sheet, i)) throw std::invalid_argument("PackSheets: an item larger than the sheet");
  const Packer packer(sheet, items);
  std::vector<std::vector<int>> sorted;
  for (int order = 0; order < kOrders; ++order)
    sorted.push_back(Sorted(items, static_cast<Order>(order)));
  // Each order with each rule: six fits (three, each on every open sheet or the first with
  // room) and every split.
  constexpr int kRuns = kOrders * 6 * kSplits;
  const auto ruleOf = [](int run) {
    const int fit = run / kSplits % 6;
    return Rule{static_cast<Fit>(fit % 3), fit >= 3, static_cast<Split>(run % kSplits)};
  };
  // Runs are packed side by side, a batch at a time, and judged one after the other in their
  // order, so that the layout is the one that one run after another gives. A few items pack
  // faster than threads start.
  const unsigned batch =
      items.size() < kItemsForThreads ? 1 : std::max(1u, std::thread::hardware_concurrency());
  Run best;
  bool first = true;
  for (int start = 0; start < kRuns; start += static_cast<int>(batch)) {
    const int end = std::min(kRuns, start + static_cast<int>(batch));
    std::vector<std::future<Run>> packing;
    for (int run = start; run < end; ++run)
      packing.push_back(std::async(batch == 1 ? std::launch::deferred : std::launch::async,
                                   [&packer, &sorted, &ruleOf, run] {
                                     return packer.Pack(sorted[run / (6 * kSplits)], ruleOf(run));
                                   }));
    for (int run = start; run < end; ++run) {
      Run packed = packing[run - start].get();
      // Emptying sheets is dear: only for a run that it could make the best.
      if (first || packed.sheets.size() <= best.sheets.size() + 1)
        packer.Improve(packed, ruleOf(run).split);
      if (first || packed.Better(best)) {
        best = std::move(packed);
        first = false;
      }
    }
  }
  std::vector<SheetLayout> layouts;
  for (const Sheet& s : best.sheets) layouts.push_back(Sequence(s.tree));
  return layouts;
}

}  // namespace cut
