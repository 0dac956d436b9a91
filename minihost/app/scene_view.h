#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <unordered_map>

#include "scene/scene.h"

namespace minihost {

// The scene view: a tree of the shown nodes in scene order, a group head as "[Name]",
// members hidden while their group is closed, the selection highlighted. A click on a
// node reports it (null for empty space) and whether Ctrl was held.
//
// Wine's tree view finds an item by a linear search on every message that names one and
// recalculates its scroll bars on every state change, so the view never walks its items:
// they are inserted with their final state, and the selection is drawn at paint time.
class SceneView {
 public:
  using ClickFn = std::function<void(scene::SceneNode* node, bool ctrl)>;

  bool Create(HWND parent, HINSTANCE instance, const scene::Scene& scene, ClickFn onClick);
  HWND Window() const { return tree_; }
  // Rebuilds the tree from the scene.
  void Refresh();
  // Redraws the selection.
  void ShowSelection();
  // The item that shows the node, or null while a closed group hides it.
  HTREEITEM ItemOf(const scene::SceneNode* node) const;
  // Answers the tree's notifications to its parent (custom draw, its own selecting).
  LRESULT OnNotify(NMHDR& hdr);

 private:
  static LRESULT CALLBACK TreeProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Insert(const scene::SceneNode& n);
  bool OnButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnCustomDraw(NMTVCUSTOMDRAW& draw);
  HFONT BoldFont();

  HWND tree_ = nullptr;
  WNDPROC treeDefault_ = nullptr;
  const scene::Scene* scene_ = nullptr;
  ClickFn onClick_;
  std::unordered_map<NodeHandle, HTREEITEM> items_;
  HFONT bold_ = nullptr;
};

}  // namespace minihost
