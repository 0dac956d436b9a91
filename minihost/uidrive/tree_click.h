#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace uidrive {

// The first item, depth-first, whose text is exactly `text`; null when none.
HTREEITEM FindTreeItem(HWND tree, const std::string& text);
// Posts a mouse click on the item's label (scrolled into view first), with Ctrl held or not.
void ClickTreeItem(HWND tree, HTREEITEM item, bool ctrl);
// Posts a click on empty space: below the last item, or right of it when the tree is full.
void ClickTreeSpace(HWND tree);

}  // namespace uidrive
