#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace uidrive {

// The list view as text: "columns" and a tab before each column title; then per row "row",
// a tab and its image index, and a tab before each cell. One line each, '\n' ended.
std::string DumpListView(HWND listView);

// Each direct child control of the roots, one a line:
// id, class, text, checked|unchecked|-, enabled|disabled (tab separated); a combo box adds
// a field per item and "selected N".
std::string DumpControls(const std::vector<HWND>& roots);

}  // namespace uidrive
