#include "uidrive/dumps.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

#include "logic/whole_text.h"
#include "uidrive/controls.h"

namespace uidrive {

namespace {

int Room(std::size_t room) {
  return static_cast<int>(std::min<std::size_t>(room, INT_MAX));
}

std::string CellText(HWND listView, int row, int column) {
  return minihost::ReadWholeText([&](char* buffer, std::size_t room) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = Room(room);
    SendMessageA(listView, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  });
}

std::string ColumnTitle(HWND listView, int column) {
  return minihost::ReadWholeText([&](char* buffer, std::size_t room) {
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT;
    col.pszText = buffer;
    col.cchTextMax = Room(room);
    SendMessageA(listView, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&col));
  });
}

int ControlId(HWND control) {
  int id = GetDlgCtrlID(control);
  // Templates store the "no id" of static texts as a 16-bit -1.
  return id == 0xFFFF ? -1 : id;
}

std::string ComboItems(HWND combo) {
  std::string out;
  auto count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    auto length = SendMessageA(combo, CB_GETLBTEXTLEN, i, 0);
    std::string item(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    out += "\t" + item;
  }
  return out + "\tselected " + std::to_string(SendMessageA(combo, CB_GETCURSEL, 0, 0));
}

}  // namespace

std::string DumpListView(HWND listView) {
  HWND header = reinterpret_cast<HWND>(SendMessageA(listView, LVM_GETHEADER, 0, 0));
  int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  std::string out = "columns";
  for (int c = 0; c < columns; ++c) out += "\t" + ColumnTitle(listView, c);
  out += "\n";
  auto rows = static_cast<int>(SendMessageA(listView, LVM_GETITEMCOUNT, 0, 0));
  for (int r = 0; r < rows; ++r) {
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = r;
    SendMessageA(listView, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    out += "row\t" + std::to_string(item.iImage);
    for (int c = 0; c < columns; ++c) out += "\t" + CellText(listView, r, c);
    out += "\n";
  }
  return out;
}

std::string DumpControls(const std::vector<HWND>& roots) {
  std::string out;
  for (HWND c : Children(roots)) {
    std::string cls = ClassOf(c);
    out += std::to_string(ControlId(c)) + "\t" + cls + "\t" + TextOf(c) + "\t" +
           (IsCheckable(c) ? (IsChecked(c) ? "checked" : "unchecked") : "-") + "\t" +
           (IsWindowEnabled(c) ? "enabled" : "disabled");
    if (cls == "ComboBox") out += ComboItems(c);
    out += "\n";
  }
  return out;
}

}  // namespace uidrive
