// Items end to end on as few bars of one length as it can: the longest first, each on the bar
// that it leaves the least of (best-fit decreasing), a kerf between two items.
#pragma once

#include <vector>

#include "cut/length.h"

namespace cut {

struct BarSpec {
  Length length = 0;
  Length kerf = 0, trim = 0;
};

struct BarItem {
  int item = 0;
  Length x = 0;  // from the bar's end
};

struct BarLayout {
  std::vector<BarItem> items;  // from the bar's end
  // Where each cut's kerf starts, from the bar's end, in the order they are made: the two trim
  // cuts first, then one after each part that does not end where the usable length does.
  std::vector<Length> cuts;
};

bool Fits(const BarSpec& bar, Length item);

// Every item must fit (Fits), else std::invalid_argument; the layouts' items index `items`.
std::vector<BarLayout> PackBars(const BarSpec& bar, const std::vector<Length>& items);

}  // namespace cut
