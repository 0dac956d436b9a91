// Which sizes of a material to buy when several are listed: each size is tried for all the
// parts that it holds, and the parts that it cannot hold go the same way to the sizes that
// hold them; each time, the least filled piece is bought in a cheaper size where one piece of
// it holds all that piece's parts. Of all these choices the cheapest total is kept (by price
// where every size has one, else by the least stock bought), then the fewest pieces, then
// the first listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

#include "cut/stock.h"

namespace cut {

template <class Layout>
struct Assignment {
  int stock = 0;
  std::vector<Layout> layouts;  // their items are parts
};

// The price of a piece of `item`, or its volume in mm^3 where some size has no price.
inline double UnitCost(const StockItem& item, bool byPrice) {
  if (byPrice) return *item.price;
  return ToMm(item.length) * ToMm(item.width) * ToMm(item.thickness);
}

// The least filled piece of `here` bought in the cheapest smaller size that holds all its parts
// on one piece, where there is one; returns that piece's assignment and lowers `cost`.
template <class Layout, class Holds, class Pack, class ItemsOf, class Volume>
std::vector<Assignment<Layout>> TradeDown(Assignment<Layout>& here, const std::vector<int>& sizes,
                                          const std::vector<StockItem>& stock, bool byPrice,
                                          Holds holds, Pack pack, ItemsOf itemsOf, Volume volume,
                                          double& cost) {
  if (here.layouts.empty()) return {};
  std::size_t least = 0;
  double leastFill = 0;
  for (std::size_t m = 0; m < here.layouts.size(); ++m) {
    double fill = 0;
    for (int p : itemsOf(here.layouts[m])) fill += volume(p);
    if (m == 0 || fill <= leastFill) {
      least = m;
      leastFill = fill;
    }
  }
  const std::vector<int> moved = itemsOf(here.layouts[least]);
  const double unit = UnitCost(stock[here.stock], byPrice);
  Assignment<Layout> best;
  double bestUnit = unit;
  for (int s : sizes) {
    const double u = UnitCost(stock[s], byPrice);
    if (u >= bestUnit) continue;
    bool all = true;
    for (int p : moved) all = all && holds(s, p);
    if (!all) continue;
    std::vector<Layout> one = pack(s, moved);
    if (one.size() != 1) continue;
    best = Assignment<Layout>{s, std::move(one)};
    bestUnit = u;
  }
  if (bestUnit >= unit) return {};
  here.layouts.erase(here.layouts.begin() + static_cast<std::ptrdiff_t>(least));
  cost += bestUnit - unit;
  return {std::move(best)};
}

// holds(stock, part): one piece holds the part; pack(stock, parts): the layouts of those parts
// on that size, their items the parts; itemsOf(layout): its parts; volume(part): how much of a
// piece it fills. At most 16 sizes (the caller keeps fewer).
template <class Layout, class Holds, class Pack, class ItemsOf, class Volume>
std::vector<Assignment<Layout>> ChooseSizes(const std::vector<int>& sizes,
                                            const std::vector<int>& parts,
                                            const std::vector<StockItem>& stock, Holds holds,
                                            Pack pack, ItemsOf itemsOf, Volume volume) {
  bool byPrice = true;
  for (int s : sizes) byPrice = byPrice && stock[s].price.has_value();
  struct Best {
    double cost = 0;
    std::size_t pieces = 0;
    std::vector<Assignment<Layout>> plan;
  };
  std::map<std::uint32_t, Best> memo;
  // The best plan for the parts that none of the sizes in `used` holds.
  auto best = [&](auto& self, std::uint32_t used) -> const Best& {
    auto known = memo.find(used);
    if (known != memo.end()) return known->second;
    std::vector<int> rest;
    for (int p : parts) {
      bool held = false;
      for (std::size_t j = 0; j < sizes.size() && !held; ++j)
        held = (used >> j & 1) && holds(sizes[j], p);
      if (!held) rest.push_back(p);
    }
    Best chosen;
    bool found = rest.empty();
    for (std::size_t j = 0; j < sizes.size() && !rest.empty(); ++j) {
      if (used >> j & 1) continue;
      std::vector<int> sub;
      for (int p : rest)
        if (holds(sizes[j], p)) sub.push_back(p);
      if (sub.empty()) continue;
      Assignment<Layout> here{sizes[j], pack(sizes[j], sub)};
      double cost = static_cast<double>(here.layouts.size()) * UnitCost(stock[sizes[j]], byPrice);
      std::vector<Assignment<Layout>> traded =
          TradeDown(here, sizes, stock, byPrice, holds, pack, itemsOf, volume, cost);
      const Best& after = self(self, used | 1u << j);
      cost += after.cost;
      const std::size_t pieces = here.layouts.size() + traded.size() + after.pieces;
      if (!found || cost < chosen.cost || (cost == chosen.cost && pieces < chosen.pieces)) {
        chosen.cost = cost;
        chosen.pieces = pieces;
        chosen.plan = after.plan;
        chosen.plan.insert(chosen.plan.begin(), std::make_move_iterator(traded.begin()),
                           std::make_move_iterator(traded.end()));
        chosen.plan.insert(chosen.plan.begin(), std::move(here));
        found = true;
      }
    }
    return memo[used] = std::move(chosen);
  };
  return best(best, 0).plan;
}

}  // namespace cut
