/*
 * Places items on bars by best fit, longest first, then derives the cuts from the positions.
 * `used` and `left` describe the same open bars, so each placement updates both. Positions count
 * from the bar's raw end, while `used` counts from where the usable length starts.
 */
#include "cut/bar_packer.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>

#include "cut/stock.h"

namespace cut {

bool Fits(const BarSpec& bar, Length item) {
  return item <= Usable(bar.length, bar.trim, bar.kerf);
}

std::vector<BarLayout> PackBars(const BarSpec& bar, const std::vector<Length>& items) {
  for (Length i : items)
    if (!Fits(bar, i)) throw std::invalid_argument("PackBars: an item longer than the bar");
  const Length usable = Usable(bar.length, bar.trim, bar.kerf);
  const Length start = bar.trim > 0 ? bar.trim + bar.kerf : 0;
  std::vector<int> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return items[a] > items[b]; });
  std::vector<BarLayout> bars;
  std::vector<Length> used;                 // where each bar's next item would start
  std::multimap<Length, std::size_t> left;  // what each open bar has left, to its bar
  for (int item : order) {
    // The smallest remainder that still holds the item; an exact fit counts.
    auto it = left.lower_bound(items[item]);
    std::size_t b;
    if (it == left.end()) {
      b = bars.size();
      bars.emplace_back();
      used.push_back(0);
    } else {
      b = it->second;
      left.erase(it);
    }
    bars[b].items.push_back(BarItem{item, start + used[b]});
    // With a kerf of 3, an item of 600 puts the next one at 603.
    used[b] += items[item] + bar.kerf;
    // A bar with nothing left is not offered again.
    if (used[b] < usable) left.emplace(usable - used[b], b);
  }
  // The ends trimmed first, then each part cut off in turn.
  for (BarLayout& layout : bars) {
    if (bar.trim > 0) layout.cuts = {bar.trim, bar.length - bar.trim - bar.kerf};
    for (const BarItem& i : layout.items) {
      const Length end = i.x + items[i.item];
      // A part that ends exactly where the usable length does is already freed by the trim cut or
      // the bar's end.
      if (end < start + usable) layout.cuts.push_back(end);
    }
  }
  return bars;
}

}  // namespace cut
