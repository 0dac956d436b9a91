/*
 * Measures how long a plain report list view takes to be created and filled with given rows, as a
 * floor for other timings. The clock starts before the window is created and stops after the last
 * cell, so creation and columns count too.
 */
#include "bare_views.h"

#include <commctrl.h>

namespace benchsupport {

double Now() {
  // The counter's frequency is fixed while the system runs, so it is asked for once.
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

HWND FillBareListView(const std::vector<std::string>& titles,
                      const std::vector<std::vector<std::string>>& rows, bool prepared,
                      double& seconds) {
  double start = Now();
  HWND list = CreateWindowA(WC_LISTVIEWA, "", WS_POPUP | LVS_REPORT, 0, 0, 400, 300, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
  for (std::size_t c = 0; c < titles.size(); ++c) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 100;
    // The structure wants a non-const pointer because it also serves for reading; inserting does
    // not write through it.
    column.pszText = const_cast<char*>(titles[c].c_str());
    SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
  }
  if (prepared) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LVM_SETITEMCOUNT, rows.size(), 0);
  }
  // Each row needs at least one cell: the first becomes the item itself, and the others are set as
  // subitems from 1 on.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(r);
    item.pszText = const_cast<char*>(rows[r][0].c_str());
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    for (std::size_t c = 1; c < rows[r].size(); ++c) {
      LVITEMA cell{};
      cell.iSubItem = static_cast<int>(c);
      cell.pszText = const_cast<char*>(rows[r][c].c_str());
      SendMessageA(list, LVM_SETITEMTEXTA, r, reinterpret_cast<LPARAM>(&cell));
    }
  }
  if (prepared) SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  seconds = Now() - start;
  return list;
}

}  // namespace benchsupport
