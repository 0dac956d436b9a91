// The pieces of one sheet as the packer divides them, and the cut sequence read from them:
// each piece first, then all of its first side, then all of its second side, as a person at
// the saw takes one piece at a time.
#pragma once

#include <utility>
#include <vector>

#include "cut/sheet_layout.h"

namespace cut {

struct TreeNode {
  Rect rect;
  PieceUse use = PieceUse::kOffcut;
  int item = -1;
  bool turned = false;
  Direction direction = Direction::kAlong;
  Length distance = 0;
  int first = -1, second = -1;
};

struct PieceTree {
  std::vector<TreeNode> nodes;  // node 0 is the sheet

  // Divides `node` at `distance` from its near edge with a kerf `kerf` wide; returns the two
  // sides, the second -1 when the kerf takes the rest. A distance of the whole side divides
  // nothing and returns the node itself.
  std::pair<int, int> Divide(int node, Direction direction, Length distance, Length kerf);
};

// A sheet with its trimmed edges cut off; `usable` gets the node of what remains.
PieceTree TrimmedSheet(Length length, Length width, Length trim, Length kerf, int& usable);

SheetLayout Sequence(const PieceTree& tree);

}  // namespace cut
