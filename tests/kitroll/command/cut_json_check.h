#pragma once

// What `kitroll cut --format json` wrote, read back into the cut library's plain types and
// held to the library's independent check of every layout: each sheet's cuts replayed from
// its stock's sizes, kerf, trim and grain, each bar's likewise, every part once.

#include <string>
#include <vector>

#include "cut/cut_plan.h"

namespace kitroll_test {

struct CheckedCut {
  std::vector<std::string> problems;  // none when every layout is sound
  // Every part of the JSON, of every copy of each layout, then the parts not cut, each by
  // name, its own length and width (length >= width) and thickness, in mm.
  std::vector<cut::Part> parts;
};

CheckedCut CheckCutJson(const std::string& json);

// "Side 1800 x 300 x 18" for each part with a size, sorted: a cut list in any order.
std::vector<std::string> PartList(const std::vector<cut::Part>& parts);

}  // namespace kitroll_test
