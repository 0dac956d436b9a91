#include "rows/object_walk.h"

#include <utility>
#include <vector>

namespace kitroll {

void ForEachObject(INode* const* selection, std::size_t count, bool explodeGroups,
                   const std::function<void(INode*, int level)>& visit) {
  // Nested groups are walked without recursion, so that deep nesting cannot exhaust the
  // stack.
  std::vector<std::pair<INode*, int>> open;
  for (std::size_t i = 0; i < count; ++i) {
    INode* node = selection[i];
    if (node == nullptr || node->IsGroupMember()) continue;
    visit(node, 0);
    if (node->IsGroupHead()) open.push_back({node, 0});
    while (!open.empty()) {
      auto& [head, next] = open.back();
      if (next >= head->NumberOfChildren()) {
        open.pop_back();
        continue;
      }
      INode* child = head->GetChildNode(next++);
      if (child == nullptr || (!explodeGroups && child->IsGroupMember())) continue;
      visit(child, static_cast<int>(open.size()));
      if (child->IsGroupHead()) open.push_back({child, 0});
    }
  }
}

}  // namespace kitroll
