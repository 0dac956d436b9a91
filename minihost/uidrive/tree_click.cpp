#include "uidrive/tree_click.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "logic/whole_text.h"

namespace uidrive {

namespace {

std::string ItemText(HWND tree, HTREEITEM item) {
  return minihost::ReadWholeText([&](char* buffer, std::size_t room) {
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = static_cast<int>(std::min<std::size_t>(room, INT_MAX));
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  });
}

void PostClick(HWND tree, POINT pt, bool ctrl) {
  WPARAM keys = MK_LBUTTON | (ctrl ? MK_CONTROL : 0);
  PostMessageA(tree, WM_LBUTTONDOWN, keys, MAKELPARAM(pt.x, pt.y));
  PostMessageA(tree, WM_LBUTTONUP, keys & ~MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

}  // namespace

HTREEITEM FindTreeItem(HWND tree, const std::string& text) {
  std::vector<HTREEITEM> pending{TreeView_GetRoot(tree)};
  while (!pending.empty()) {
    HTREEITEM item = pending.back();
    pending.pop_back();
    if (!item) continue;
    if (ItemText(tree, item) == text) return item;
    // Siblings after children, so that the walk stays depth-first.
    pending.push_back(TreeView_GetNextSibling(tree, item));
    pending.push_back(TreeView_GetChild(tree, item));
  }
  return nullptr;
}

void ClickTreeItem(HWND tree, HTREEITEM item, bool ctrl) {
  TreeView_EnsureVisible(tree, item);
  RECT rc;
  TreeView_GetItemRect(tree, item, &rc, TRUE);
  // Near the label's start, within the window: its rectangle reaches past the text that
  // the tree's hit test counts as the label, so the middle of a one-letter label can miss
  // it, and a long label reaches far beyond the window.
  RECT client;
  GetClientRect(tree, &client);
  PostClick(tree, POINT{std::max(rc.left, client.left) + 1, (rc.top + rc.bottom) / 2}, ctrl);
}

void ClickTreeSpace(HWND tree) {
  RECT client;
  GetClientRect(tree, &client);
  TVHITTESTINFO hit{};
  hit.pt = POINT{2, client.bottom - 2};
  TreeView_HitTest(tree, &hit);
  if (hit.flags & TVHT_ONITEM) hit.pt.x = client.right - 2;
  PostClick(tree, hit.pt, false);
}

}  // namespace uidrive
