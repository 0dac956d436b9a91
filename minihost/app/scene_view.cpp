#include "scene_view.h"

#include <string>
#include <vector>

#include "scene/selection_rules.h"

namespace minihost {

namespace {

std::string ItemText(const scene::SceneNode& n) {
  return n.GroupHead() ? "[" + n.Name() + "]" : n.Name();
}

// Whether the node's children are shown below it: always, but for a closed group's members.
bool ShowsChildren(const scene::SceneNode& n) {
  return !n.Children().empty() && (!n.GroupHead() || n.GroupOpen());
}

}  // namespace

bool SceneView::Create(HWND parent, HINSTANCE instance, const scene::Scene& scene,
                       ClickFn onClick) {
  scene_ = &scene;
  onClick_ = std::move(onClick);
  tree_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_TREEVIEWA, "",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT |
                              TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
                          0, 0, 0, 0, parent, nullptr, instance, nullptr);
  if (!tree_) return false;
  SetWindowLongPtrA(tree_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  treeDefault_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(tree_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TreeProc)));
  return true;
}

void SceneView::Refresh() {
  SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(tree_);
  items_.clear();
  items_.reserve(scene_->NodeCount());
  // Level by level, each in scene order: the tree finds a parent by a search from its first
  // item, so parents are inserted before every item below any of them.
  std::vector<std::vector<scene::SceneNode*>> levels;
  scene_->ForEach([&](scene::SceneNode& n, int depth) {
    if (!scene::ShownInSceneView(&n)) return;
    if (levels.size() <= static_cast<std::size_t>(depth)) levels.resize(depth + 1);
    levels[depth].push_back(&n);
  });
  for (const auto& level : levels)
    for (scene::SceneNode* n : level) Insert(*n);
  SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
  ShowSelection();
}

void SceneView::Insert(const scene::SceneNode& n) {
  auto parent = n.Parent() ? items_.find(n.Parent()->Handle()) : items_.end();
  std::string text = ItemText(n);
  TVINSERTSTRUCTA ins{};
  ins.hParent = parent == items_.end() ? TVI_ROOT : parent->second;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
  ins.item.pszText = text.data();
  ins.item.lParam = static_cast<LPARAM>(n.Handle());
  // Expanded from the start: expanding afterwards would name each item once more.
  ins.item.stateMask = TVIS_EXPANDED;
  ins.item.state = ShowsChildren(n) ? TVIS_EXPANDED : 0;
  items_[n.Handle()] = reinterpret_cast<HTREEITEM>(
      SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
}

void SceneView::ShowSelection() {
  InvalidateRect(tree_, nullptr, TRUE);
}

HTREEITEM SceneView::ItemOf(const scene::SceneNode* node) const {
  auto it = node ? items_.find(node->Handle()) : items_.end();
  return it == items_.end() ? nullptr : it->second;
}

LRESULT SceneView::OnNotify(NMHDR& hdr) {
  switch (hdr.code) {
    case NM_CUSTOMDRAW:
      return OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW&>(hdr));
    case TVN_SELCHANGINGA:
    case TVN_SELCHANGINGW:
      // The tree keeps no selection of its own; the host's is drawn instead.
      return TRUE;
  }
  return 0;
}

HFONT SceneView::BoldFont() {
  if (!bold_) {
    LOGFONTA font{};
    auto current = reinterpret_cast<HFONT>(SendMessageA(tree_, WM_GETFONT, 0, 0));
    GetObjectA(current ? current : GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    bold_ = CreateFontIndirectA(&font);
  }
  return bold_;
}

// A selected node is drawn as the tree draws its own selection, and bold as well, so that
// it shows while the tree has no focus.
LRESULT SceneView::OnCustomDraw(NMTVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      scene::SceneNode* node = scene_->Find(static_cast<NodeHandle>(draw.nmcd.lItemlParam));
      if (!node || !scene_->IsSelected(node)) return CDRF_DODEFAULT;
      bool focused = GetFocus() == tree_;
      draw.clrText = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
      draw.clrTextBk = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
      SelectObject(draw.nmcd.hdc, BoldFont());
      return CDRF_NEWFONT;
    }
  }
  return CDRF_DODEFAULT;
}

// The host's own selection rules replace the tree's: true when the click was taken.
bool SceneView::OnButtonDown(WPARAM wParam, LPARAM lParam) {
  TVHITTESTINFO hit{};
  hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  TreeView_HitTest(tree_, &hit);
  if (hit.flags & TVHT_ONITEMBUTTON) return false;
  SetFocus(tree_);
  scene::SceneNode* node = nullptr;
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
  // Set before the subclassing; a window property would cost a look-up on every message.
  auto* self = reinterpret_cast<SceneView*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (self->OnButtonDown(wParam, lParam)) return 0;
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The selection's colours follow the focus.
      InvalidateRect(hWnd, nullptr, FALSE);
      break;
    case WM_NCDESTROY:
      if (self->bold_) DeleteObject(self->bold_);
      self->bold_ = nullptr;
      break;
  }
  return CallWindowProcA(self->treeDefault_, hWnd, msg, wParam, lParam);
}

}  // namespace minihost
