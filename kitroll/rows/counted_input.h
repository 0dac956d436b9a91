#pragma once

#include <string>
#include <vector>

#include "host/scene.h"

namespace kitroll {

// One counted input: the path the user gave for it and its selection as the collector was
// given it.
struct CountedInput {
  std::string path;
  std::vector<INode*> selection;
  bool unitAssumed = false;  // its sizes took --file-units: its format names no unit
};

}  // namespace kitroll
