#include "scene.h"

#include <algorithm>
#include <unordered_set>

namespace scene {

Scene Scene::Successor() const {
  Scene next;
  next.nextHandle_ = nextHandle_;
  return next;
}

SceneNode* Scene::AddNode(std::string name, SceneNode* parent) {
  auto node = std::make_unique<SceneNode>(std::move(name), nextHandle_++, parent);
  SceneNode* raw = node.get();
  (parent ? parent->children_ : topLevel_).push_back(std::move(node));
  byHandle_.emplace(raw->Handle(), raw);
  return raw;
}

void Scene::Forget(const std::vector<SceneNode*>& roots) {
  // Iterative, so that a very deep tree cannot exhaust the stack.
  std::vector<SceneNode*> pending = roots;
  std::unordered_set<SceneNode*> gone;
  while (!pending.empty()) {
    SceneNode* n = pending.back();
    pending.pop_back();
    byHandle_.erase(n->Handle());
    gone.insert(n);
    selected_.erase(n);
    for (auto& c : n->children_) pending.push_back(c.get());
  }
  selection_.erase(std::remove_if(selection_.begin(), selection_.end(),
                                  [&](SceneNode* s) { return gone.count(s) != 0; }),
                   selection_.end());
}

void Scene::DeleteNode(SceneNode* node) {
  DeleteNodes({node});
}

void Scene::DeleteNodes(const std::vector<SceneNode*>& nodes) {
  std::unordered_set<SceneNode*> doomed;
  for (SceneNode* n : nodes)
    if (n != nullptr && Find(n->Handle()) == n) doomed.insert(n);
  std::vector<SceneNode*> roots;
  for (SceneNode* n : nodes) {
    if (doomed.count(n) == 0) continue;
    bool below = false;
    for (SceneNode* p = n->parent_; p && !below; p = p->parent_) below = doomed.count(p) != 0;
    if (!below) roots.push_back(n);
  }
  if (roots.empty()) return;
  Forget(roots);
  // Each sibling list is swept once, however many of its nodes go.
  std::unordered_set<SceneNode*> rootSet(roots.begin(), roots.end());
  std::unordered_set<SceneNode*> parents;
  std::vector<std::unique_ptr<SceneNode>> removed;
  for (SceneNode* n : roots) {
    if (!parents.insert(n->parent_).second) continue;
    auto& siblings = n->parent_ ? n->parent_->children_ : topLevel_;
    auto gone = std::stable_partition(
        siblings.begin(), siblings.end(),
        [&](const std::unique_ptr<SceneNode>& s) { return rootSet.count(s.get()) == 0; });
    for (auto it = gone; it != siblings.end(); ++it) removed.push_back(std::move(*it));
    siblings.erase(gone, siblings.end());
  }
  Destroy(removed);
}

void Scene::Destroy(std::vector<std::unique_ptr<SceneNode>>& nodes) {
  // Bottom-up without recursion, which a very deep tree would turn into a stack overflow.
  while (!nodes.empty()) {
    std::unique_ptr<SceneNode> n = std::move(nodes.back());
    nodes.pop_back();
    for (auto& c : n->children_) nodes.push_back(std::move(c));
  }
}

Scene& Scene::operator=(Scene&& other) {
  if (this == &other) return *this;
  Clear();
  topLevel_ = std::move(other.topLevel_);
  byHandle_ = std::move(other.byHandle_);
  selection_ = std::move(other.selection_);
  selected_ = std::move(other.selected_);
  nextHandle_ = std::max(nextHandle_, other.nextHandle_);
  other.topLevel_.clear();
  other.byHandle_.clear();
  other.selection_.clear();
  other.selected_.clear();
  return *this;
}

void Scene::Clear() {
  // All at once: deleting the nodes one by one would search the siblings and the
  // selection for each of them.
  selection_.clear();
  selected_.clear();
  byHandle_.clear();
  Destroy(topLevel_);
}

void Scene::Append(Scene&& other) {
  if (this == &other) return;
  byHandle_.reserve(byHandle_.size() + other.byHandle_.size());
  // Renumbered without recursion, as a very deep tree would exhaust the stack.
  std::vector<SceneNode*> pending;
  for (auto& n : other.topLevel_) {
    pending.push_back(n.get());
    while (!pending.empty()) {
      SceneNode* next = pending.back();
      pending.pop_back();
      next->handle_ = nextHandle_++;
      byHandle_.emplace(next->handle_, next);
      for (auto& c : next->children_) pending.push_back(c.get());
    }
    topLevel_.push_back(std::move(n));
  }
  other.topLevel_.clear();
  other.byHandle_.clear();
  other.selection_.clear();
  other.selected_.clear();
}

SceneNode* Scene::Find(NodeHandle handle) const {
  auto it = byHandle_.find(handle);
  return it == byHandle_.end() ? nullptr : it->second;
}

SceneNode* Scene::FindByName(const std::string& name) const {
  SceneNode* found = nullptr;
  ForEach([&](SceneNode& n, int) {
    if (found == nullptr && n.Name() == name) found = &n;
  });
  return found;
}

void Scene::ForEach(const std::function<void(SceneNode&, int depth)>& visit) const {
  std::vector<std::pair<SceneNode*, int>> pending;
  for (auto it = topLevel_.rbegin(); it != topLevel_.rend(); ++it)
    pending.emplace_back(it->get(), 0);
  while (!pending.empty()) {
    auto [n, depth] = pending.back();
    pending.pop_back();
    visit(*n, depth);
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
      pending.emplace_back(it->get(), depth + 1);
  }
}

void Scene::SetSelection(const std::vector<SceneNode*>& nodes) {
  selection_.clear();
  selected_.clear();
  for (SceneNode* n : nodes)
    if (n != nullptr && selected_.insert(n).second) selection_.push_back(n);
}

}  // namespace scene
