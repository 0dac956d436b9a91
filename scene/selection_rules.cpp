#include "selection_rules.h"

#include <unordered_set>

#include "group_walk.h"

namespace scene {

namespace {

bool ClosedHead(const SceneNode* n) {
  return n != nullptr && n->GroupHead() && !n->GroupOpen();
}

}  // namespace

std::vector<SceneNode*> WholeGroup(SceneNode* head) {
  std::vector<SceneNode*> out{head};
  if (!head->GroupHead()) return out;
  // Every node below a scene's node is one of the scene's.
  ForEachBelow(head, [&](INode* node, int) {
    out.push_back(static_cast<SceneNode*>(node));
    return node->IsGroupHead();
  });
  return out;
}

std::vector<SceneNode*> ClickPick(SceneNode* node) {
  if (node == nullptr) return {};
  SceneNode* unit = node->GroupHead() ? node : nullptr;
  for (SceneNode* n = node; n->GroupMember(); n = n->Parent())
    if (ClosedHead(n->Parent())) unit = n->Parent();
  return unit ? WholeGroup(unit) : std::vector<SceneNode*>{node};
}

std::vector<SceneNode*> SelectionAfterClick(const std::vector<SceneNode*>& current, SceneNode* node,
                                            bool ctrl) {
  std::vector<SceneNode*> pick = ClickPick(node);
  if (!ctrl) return pick;
  if (pick.empty()) return current;
  // Sets, so that a large pick against a large selection stays linear.
  std::unordered_set<const SceneNode*> now(current.begin(), current.end());
  std::vector<SceneNode*> out;
  if (now.count(pick.front()) != 0) {
    std::unordered_set<const SceneNode*> drop(pick.begin(), pick.end());
    for (SceneNode* n : current)
      if (drop.count(n) == 0) out.push_back(n);
    return out;
  }
  out = current;
  for (SceneNode* n : pick)
    if (now.insert(n).second) out.push_back(n);
  return out;
}

bool ShownInSceneView(const SceneNode* node) {
  for (const SceneNode* p = node ? node->Parent() : nullptr; p; p = p->Parent())
    if (ClosedHead(p)) return false;
  return node != nullptr;
}

}  // namespace scene
