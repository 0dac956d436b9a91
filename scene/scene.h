#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "scene_node.h"

namespace scene {

// The scene: top-level nodes in scene order, handles that are never reused, and the
// selection as an ordered list without duplicates.
class Scene {
 public:
  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  Scene(Scene&&) = default;
  // Drops this scene's nodes without recursion first; handles keep counting up from the
  // larger of the two counters.
  Scene& operator=(Scene&& other);
  ~Scene() { Clear(); }

  // An empty scene whose handles continue after every handle this one has given out, to
  // be filled and then moved over this one.
  Scene Successor() const;

  // Appends a new node under `parent`, or at top level when it is null.
  SceneNode* AddNode(std::string name, SceneNode* parent = nullptr);
  // Deletes the node with its whole subtree; its handles stop resolving and it leaves
  // the selection.
  void DeleteNode(SceneNode* node);
  // Deletes these nodes with their subtrees at once, in time linear in the scene; nodes
  // already gone, or below another of them, are skipped.
  void DeleteNodes(const std::vector<SceneNode*>& nodes);
  // Removes every node and clears the selection; handles keep counting up.
  void Clear();
  // Moves every node of `other` to the end of this scene's top level, in its order and
  // with its chunks, under new handles of this scene; `other` is left empty. Linear in
  // the nodes moved; the selection stays as it was.
  void Append(Scene&& other);

  const std::vector<std::unique_ptr<SceneNode>>& TopLevel() const { return topLevel_; }
  SceneNode* Find(NodeHandle handle) const;
  // The first node with this name in depth-first scene order, or null.
  SceneNode* FindByName(const std::string& name) const;
  std::size_t NodeCount() const { return byHandle_.size(); }
  // Calls `visit` for every node in depth-first scene order with its depth.
  void ForEach(const std::function<void(SceneNode&, int depth)>& visit) const;

  const std::vector<SceneNode*>& Selection() const { return selection_; }
  bool IsSelected(const SceneNode* node) const { return selected_.count(node) != 0; }
  // Replaces the selection, dropping repeated nodes and keeping first occurrences.
  void SetSelection(const std::vector<SceneNode*>& nodes);

 private:
  // Drops the subtrees below `roots` from the handles and the selection.
  void Forget(const std::vector<SceneNode*>& roots);
  // Empties `nodes`, freeing every node below them.
  static void Destroy(std::vector<std::unique_ptr<SceneNode>>& nodes);

  std::vector<std::unique_ptr<SceneNode>> topLevel_;
  std::unordered_map<NodeHandle, SceneNode*> byHandle_;
  std::vector<SceneNode*> selection_;
  std::unordered_set<const SceneNode*> selected_;  // selection_, for look-ups
  NodeHandle nextHandle_ = 1;
};

}  // namespace scene
