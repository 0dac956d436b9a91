#include "scene_view.h"

#include <commctrl.h>

#include <algorithm>
#include <unordered_map>

#include "logic/selection_rules.h"

namespace minihost {

namespace {

constexpr char kViewProp[] = "MiniHost.SceneView";

std::string ItemText(const SceneNode& n) {
  return n.GroupHead() ? "[" + n.Name() + "]" : n.Name();
}

template <typename Fn>
void ForEachItem(HWND tree, HTREEITEM item, const Fn& visit) {
  for (; item; item = TreeView_GetNextSibling(tree, item)) {
    visit(item);
    ForEachItem(tree, TreeView_GetChild(tree, item), visit);
  }
}

}  // namespace

bool SceneView::Create(HWND parent, HINSTANCE instance, const Scene& scene, ClickFn onClick) {
  scene_ = &scene;
  onClick_ = std::move(onClick);
  tree_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT |
                              TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
                          0, 0, 0, 0, parent, nullptr, instance, nullptr);
  if (!tree_) return false;
  SetPropA(tree_, kViewProp, this);
  treeDefault_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(tree_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TreeProc)));
  return true;
}

void SceneView::Refresh() {
  SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(tree_);
  std::unordered_map<const SceneNode*, HTREEITEM> items;
  scene_->ForEach([&](SceneNode& n, int) {
    if (!ShownInSceneView(&n)) return;
    auto parent = items.find(n.Parent());
    std::string text = ItemText(n);
    TVINSERTSTRUCTA ins{};
    ins.hParent = parent == items.end() ? TVI_ROOT : parent->second;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = text.data();
    ins.item.lParam = static_cast<LPARAM>(n.Handle());
    items[&n] = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
  });
  ForEachItem(tree_, TreeView_GetRoot(tree_),
              [&](HTREEITEM item) { TreeView_Expand(tree_, item, TVE_EXPAND); });
  SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
  ShowSelection();
}

void SceneView::ShowSelection() {
  const auto& selection = scene_->Selection();
  ForEachItem(tree_, TreeView_GetRoot(tree_), [&](HTREEITEM item) {
    TVITEMA it{};
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = item;
    SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
    SceneNode* node = scene_->Find(static_cast<NodeHandle>(it.lParam));
    bool selected = std::find(selection.begin(), selection.end(), node) != selection.end();
    it.mask = TVIF_STATE | TVIF_HANDLE;
    // Bold as well, so that the selection shows while the tree has no focus.
    it.stateMask = TVIS_SELECTED | TVIS_BOLD;
    it.state = selected ? TVIS_SELECTED | TVIS_BOLD : 0;
    SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it));
  });
  InvalidateRect(tree_, nullptr, TRUE);
}

// The host's own selection rules replace the tree's: true when the click was taken.
bool SceneView::OnButtonDown(WPARAM wParam, LPARAM lParam) {
  TVHITTESTINFO hit{};
  hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  TreeView_HitTest(tree_, &hit);
  if (hit.flags & TVHT_ONITEMBUTTON) return false;
  SetFocus(tree_);
  SceneNode* node = nullptr;
  if (hit.hItem && (hit.flags & TVHT_ONITEM)) {
    TVITEMA it{};
    it.mask = TVIF_PARAM | TVIF_HANDLE;
    it.hItem = hit.hItem;
    SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
    node = scene_->Find(static_cast<NodeHandle>(it.lParam));
  }
  onClick_(node, (wParam & MK_CONTROL) != 0);
  return true;
}

LRESULT CALLBACK SceneView::TreeProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<SceneView*>(GetPropA(hWnd, kViewProp));
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (self->OnButtonDown(wParam, lParam)) return 0;
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return 0;
    case WM_NCDESTROY:
      RemovePropA(hWnd, kViewProp);
      return CallWindowProcA(self->treeDefault_, hWnd, msg, wParam, lParam);
  }
  return CallWindowProcA(self->treeDefault_, hWnd, msg, wParam, lParam);
}

}  // namespace minihost
