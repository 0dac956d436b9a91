/*
 * Walks a tree depth first on an explicit stack of parents, each with the index of its next child.
 */
#include "group_walk.h"

#include <utility>
#include <vector>

namespace scene {

void ForEachBelow(INode* top, const std::function<bool(INode* node, int level)>& visit) {
  std::vector<std::pair<INode*, int>> open{{top, 0}};
  while (!open.empty()) {
    auto& [parent, next] = open.back();
    if (next >= parent->NumberOfChildren()) {
      open.pop_back();
      continue;
    }
    // `next` advances before the push, which may reallocate `open` and invalidate both references.
    INode* child = parent->GetChildNode(next++);
    if (child != nullptr && visit(child, static_cast<int>(open.size()))) open.push_back({child, 0});
  }
}

}  // namespace scene
