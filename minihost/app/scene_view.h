#pragma once

#include <windows.h>

#include <functional>

#include "scene/scene.h"

namespace minihost {

// The scene view: a tree of the shown nodes in scene order, a group head as "[Name]",
// members hidden while their group is closed, the selection highlighted. A click on a
// node reports it (null for empty space) and whether Ctrl was held.
class SceneView {
 public:
  using ClickFn = std::function<void(SceneNode* node, bool ctrl)>;

  bool Create(HWND parent, HINSTANCE instance, const Scene& scene, ClickFn onClick);
  HWND Window() const { return tree_; }
  // Rebuilds the tree from the scene.
  void Refresh();
  // Marks the selected nodes.
  void ShowSelection();

 private:
  static LRESULT CALLBACK TreeProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  bool OnButtonDown(WPARAM wParam, LPARAM lParam);

  HWND tree_ = nullptr;
  WNDPROC treeDefault_ = nullptr;
  const Scene* scene_ = nullptr;
  ClickFn onClick_;
};

}  // namespace minihost
