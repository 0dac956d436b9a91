/*
 * Keeps the divisions of a sheet as a binary tree in one vector, whose nodes refer to each other
 * by index. TrimmedSheet makes the root and cuts the edges off, the packer goes on dividing
 * through Divide, and Sequence walks the finished tree into pieces, cuts and placed items. Node
 * indices and piece numbers are separate numberings.
 */
#include "cut/piece_tree.h"

namespace cut {

std::pair<int, int> PieceTree::Divide(int node, Direction direction, Length distance, Length kerf) {
  // A copy, since push_back may move the nodes; `divided` is bound only after both pushes for the
  // same reason.
  const Rect r = nodes[node].rect;
  const Length side = direction == Direction::kAlong ? r.width : r.length;
  if (distance >= side) return {node, -1};
  Rect near = r, far = r;
  if (direction == Direction::kAlong) {
    near.width = distance;
    far.y = r.y + distance + kerf;
    far.width = side - distance - kerf;
  } else {
    near.length = distance;
    far.x = r.x + distance + kerf;
    far.length = side - distance - kerf;
  }
  const int a = static_cast<int>(nodes.size());
  nodes.push_back(TreeNode{near});
  int b = -1;
  // With a side of 100, a distance of 30 and a kerf of 3 the far piece keeps 67; at a distance of
  // 97 nothing is left and no second node is made.
  if (side - distance - kerf > 0) {
    b = a + 1;
    nodes.push_back(TreeNode{far});
  }
  TreeNode& divided = nodes[node];
  divided.use = PieceUse::kDivided;
  divided.direction = direction;
  divided.distance = distance;
  divided.first = a;
  divided.second = b;
  return {a, b};
}

PieceTree TrimmedSheet(Length length, Length width, Length trim, Length kerf, int& usable) {
  PieceTree tree;
  tree.nodes.push_back(TreeNode{Rect{0, 0, length, width}});
  usable = 0;
  if (trim <= 0) return tree;
  // The long edges first, then the ends of the strip between them.
  for (Direction d : {Direction::kAlong, Direction::kAcross}) {
    auto [edge, rest] = tree.Divide(usable, d, trim, kerf);
    tree.nodes[edge].use = PieceUse::kTrim;
    const Rect& r = tree.nodes[rest].rect;
    const Length side = d == Direction::kAlong ? r.width : r.length;
    // A width of 1000 with trim 10 and kerf 3 leaves a rest of 987, so this cut sits at 974 and
    // the far strip is 10 again. Each side must be longer than twice trim plus kerf.
    auto [kept, far] = tree.Divide(rest, d, side - trim - kerf, kerf);
    tree.nodes[far].use = PieceUse::kTrim;
    usable = kept;
  }
  return tree;
}

SheetLayout Sequence(const PieceTree& tree) {
  SheetLayout out;
  out.pieces.emplace_back();
  // Each piece's first side before its second, as a stack of (node, piece number): a sheet
  // of thousands of small parts divides deeper than a call stack should go.
  std::vector<std::pair<int, int>> todo{{0, 0}};
  while (!todo.empty()) {
    const auto [node, id] = todo.back();
    todo.pop_back();
    const TreeNode& n = tree.nodes[node];
    out.pieces[id].rect = n.rect;
    out.pieces[id].use = n.use;
    if (n.use == PieceUse::kPart) {
      out.pieces[id].item = n.item;
      out.items.push_back(PlacedItem{n.item, n.rect.x, n.rect.y, n.turned});
    }
    if (n.use != PieceUse::kDivided) continue;
    Cut cut;
    cut.piece = id;
    cut.direction = n.direction;
    cut.distance = n.distance;
    cut.length = n.direction == Direction::kAlong ? n.rect.length : n.rect.width;
    // Numbers are given as cuts are made: the sheet's sides become 1 and 2, then the first side's
    // own 3 and 4.
    cut.first = static_cast<int>(out.pieces.size());
    out.pieces.emplace_back();
    if (n.second >= 0) {
      cut.second = static_cast<int>(out.pieces.size());
      out.pieces.emplace_back();
      todo.emplace_back(n.second, cut.second);
    }
    todo.emplace_back(n.first, cut.first);
    out.pieces[id].cut = static_cast<int>(out.cuts.size());
    out.cuts.push_back(cut);
    out.cutLength += cut.length;
  }
  return out;
}

}  // namespace cut
