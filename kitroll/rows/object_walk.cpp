/*
 * Visits the selection in order, each group head before what lies below it; a selected group
 * member is skipped even if its head is not selected.
 */
#include "rows/object_walk.h"

#include "scene/group_walk.h"

namespace kitroll {

void ForEachObject(INode* const* selection, std::size_t count, bool explodeGroups,
                   const std::function<void(INode*, int level)>& visit) {
  for (std::size_t i = 0; i < count; ++i) {
    INode* node = selection[i];
    if (node == nullptr || node->IsGroupMember()) continue;
    visit(node, 0);
    if (!node->IsGroupHead()) continue;
    scene::ForEachBelow(node, [&](INode* child, int level) {
      // With groups closed, a child that is no member is still visited.
      if (!explodeGroups && child->IsGroupMember()) return false;
      visit(child, level);
      return child->IsGroupHead();
    });
  }
}

}  // namespace kitroll
