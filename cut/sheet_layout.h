// A sheet as a panel saw cuts it: the sheet is piece 0, every cut divides one piece straight
// through into two (or one, where the kerf takes the rest), and the pieces that no cut
// divides are the parts, the offcuts and the trimmed edges. x runs along the sheet's length
// from its corner, y across it.
#pragma once

#include <vector>

#include "cut/length.h"

namespace cut {

struct Rect {
  Length x = 0, y = 0;
  Length length = 0;  // along x
  Length width = 0;   // along y
};

enum class Direction {
  kAlong,   // the cut runs along the sheet's length: it sits at a distance in y
  kAcross,  // the cut runs across: it sits at a distance in x
};

enum class PieceUse { kDivided, kPart, kOffcut, kTrim };

struct Piece {
  Rect rect;
  PieceUse use = PieceUse::kOffcut;
  int item = -1;  // the item it is, for a part
  int cut = -1;   // the cut that divides it, for a divided piece
};

struct Cut {
  int piece = 0;  // the piece it divides
  Direction direction = Direction::kAlong;
  Length distance = 0;  // from the piece's edge nearer the sheet's corner to where the kerf starts
  Length length = 0;    // how far the saw runs: the piece's side along the cut
  int first = -1;       // the piece between that edge and the kerf
  int second = -1;      // the piece beyond the kerf; -1 when the kerf takes what is left
};

struct PlacedItem {
  int item = 0;
  Length x = 0, y = 0;
  bool turned = false;  // the item's length runs across the sheet
};

struct SheetLayout {
  std::vector<Piece> pieces;  // numbered in the order the cuts make them
  std::vector<Cut> cuts;      // in the order they are made
  std::vector<PlacedItem> items;
  Length cutLength = 0;
};

}  // namespace cut
