#include "census_list.h"

#include <commctrl.h>

#include <cstdio>
#include <optional>
#include <string>

#include "attrib/attrib_store.h"
#include "census/census_table.h"
#include "census/save_census.h"
#include "host/host.h"
#include "module/module.h"
#include "resource.h"

namespace {

// The row images of the open list window; the list view owns and destroys them.
HIMAGELIST rowImages = nullptr;

constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;

const CensusListSource& SourceOf(HWND window) {
  return *reinterpret_cast<const CensusListSource*>(GetWindowLongPtrA(window, DWLP_USER));
}

HIMAGELIST RowImages() {
  if (rowImages == nullptr) {
    rowImages = ImageList_Create(kImageWidth, kImageHeight, ILC_COLOR4 | ILC_MASK, 2, 0);
    HBITMAP images = LoadBitmapA(hInstance, MAKEINTRESOURCEA(IDB_ROW_IMAGES));
    HBITMAP mask = LoadBitmapA(hInstance, MAKEINTRESOURCEA(IDB_ROW_MASK));
    ImageList_Add(rowImages, images, mask);
    DeleteObject(images);
    DeleteObject(mask);
  }
  return rowImages;
}

void InsertColumn(HWND list, int index, const char* title, int format, int width) {
  LVCOLUMNA column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = format;
  column.cx = width;
  column.pszText = const_cast<char*>(title);
  column.iSubItem = index;
  SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
}

void SetCell(HWND list, int row, int cell, const char* text) {
  LVITEMA item{};
  item.iSubItem = cell;
  item.pszText = const_cast<char*>(text);
  SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

int VisibleRows(const CensusTable& table, bool showSubgroups) {
  if (showSubgroups) return static_cast<int>(table.size());
  int rows = 0;
  for (const CensusEntry& entry : table) rows += entry.depth == 0;
  return rows;
}

void AddRow(HWND list, int row, const CensusEntry& entry, const CensusListSource& source) {
  std::string name = IndentedName(entry);
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = row;
  item.pszText = name.data();
  item.iImage = entry.depth != 0 ? 1 : 0;
  SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));

  char count[16];
  std::snprintf(count, sizeof count, "%d", static_cast<int>(entry.count));
  SetCell(list, row, 1, count);

  if (source.census.ignoreAttributes) return;
  for (std::size_t i = 0; i < source.attribs.size(); ++i) {
    std::optional<std::string> text = GetAttribText(entry.node, source.attribs[i].id);
    SetCell(list, row, static_cast<int>(i) + 2, text ? text->c_str() : " ");
  }
}

void InitCensusList(HWND window, const CensusListSource& source) {
  SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(&source));
  SetupCensusColumns(GetDlgItem(window, IDC_CENSUS_LIST), source);
  if (source.census.explodeGroups)
    CheckDlgButton(window, IDC_SUBGROUPS, BST_CHECKED);
  else
    EnableWindow(GetDlgItem(window, IDC_SUBGROUPS), FALSE);
  FillCensusRows(window, true);
  CenterWindow(window, GetWindow(window, GW_OWNER));
  SetFocus(window);
}

bool ShowsSubgroups(HWND window) {
  return IsDlgButtonChecked(window, IDC_SUBGROUPS) == BST_CHECKED;
}

// "Save" ends the window only once the census is written.
INT_PTR SaveListedCensus(HWND window) {
  const CensusListSource& source = SourceOf(window);
  if (!SaveCensus(window, ShowsSubgroups(window), source.census, source.attribs)) return FALSE;
  EndDialog(window, 1);
  return TRUE;
}

INT_PTR CALLBACK CensusListProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      InitCensusList(hWnd, *reinterpret_cast<const CensusListSource*>(lParam));
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_SUBGROUPS:
          FillCensusRows(hWnd, ShowsSubgroups(hWnd));
          return FALSE;
        case IDOK:
          return SaveListedCensus(hWnd);
        case IDCANCEL:
          EndDialog(hWnd, 1);
          return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      rowImages = nullptr;
      return FALSE;
  }
  return FALSE;
}

}  // namespace

void ShowCensusList(const CensusListSource& source) {
  DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_CENSUS_LIST), GetActiveWindow(), CensusListProc,
                  reinterpret_cast<LPARAM>(&source));
}

void SetupCensusColumns(HWND list, const CensusListSource& source) {
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(RowImages()));
  InsertColumn(list, 0, "Name", LVCFMT_LEFT, 100);
  InsertColumn(list, 1, "Count", LVCFMT_RIGHT, 50);
  if (source.census.ignoreAttributes) return;
  for (std::size_t i = 0; i < source.attribs.size(); ++i)
    InsertColumn(list, static_cast<int>(i) + 2, source.attribs[i].name.c_str(), LVCFMT_LEFT, 100);
}

void FillCensusRows(HWND window, bool showSubgroups) {
  const CensusListSource& source = SourceOf(window);
  const CensusTable& table = source.census.table;
  HWND list = GetDlgItem(window, IDC_CENSUS_LIST);
  // A large census would otherwise repaint the list once per row.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  SendMessageA(list, LVM_SETITEMCOUNT, VisibleRows(table, showSubgroups), 0);
  int row = 0;
  for (const CensusEntry& entry : table) {
    if (!showSubgroups && entry.depth != 0) continue;
    AddRow(list, row, entry, source);
    ++row;
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}
