// Which sizes of a material to buy when several are listed: each size is tried for all the
// parts that it holds, and the parts that it cannot hold go the same way to the sizes that
// hold them; of all these choices the cheapest total is kept (by price where every size has
// one, else by the least stock bought), the first listed on a tie.
#pragma once

#include <cstdint>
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

// holds(stock, part): one piece holds the part; pack(stock, parts): the layouts of those parts
// on that size, their items the parts. At most 16 sizes (the caller keeps fewer).
template <class Layout, class Holds, class Pack>
std::vector<Assignment<Layout>> ChooseSizes(const std::vector<int>& sizes,
                                            const std::vector<int>& parts,
                                            const std::vector<StockItem>& stock, Holds holds,
                                            Pack pack) {
  bool byPrice = true;
  for (int s : sizes) byPrice = byPrice && stock[s].price.has_value();
  struct Best {
    double cost = 0;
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
      const Best& after = self(self, used | 1u << j);
      const double cost =
          static_cast<double>(here.layouts.size()) * UnitCost(stock[sizes[j]], byPrice) +
          after.cost;
      if (!found || cost < chosen.cost) {
        chosen.cost = cost;
        chosen.plan = after.plan;
        chosen.plan.insert(chosen.plan.begin(), std::move(here));
        found = true;
      }
    }
    return memo[used] = std::move(chosen);
  };
  return best(best, 0).plan;
}

}  // namespace cut
