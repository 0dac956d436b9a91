#include "select_by_name.h"

#include <unordered_set>

#include "app_resource.h"
#include "host/host.h"
#include "scene/name_list.h"

namespace minihost {

namespace {

struct DialogData {
  std::vector<scene::NameListEntry> entries;
  std::unordered_set<const scene::SceneNode*> selected;
  std::vector<scene::SceneNode*> picked;
};

// The entries, the selected ones highlighted, so that Select alone keeps the selection.
void Fill(HWND dialog, const DialogData& data) {
  HWND list = GetDlgItem(dialog, IDC_NAME_LIST);
  // Reserved at once: the list would otherwise grow its storage a few entries at a time.
  SendMessageA(list, LB_INITSTORAGE, data.entries.size(), data.entries.size() * 16);
  for (const scene::NameListEntry& e : data.entries) {
    auto index = SendMessageA(list, LB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(scene::NameListText(e).c_str()));
    if (data.selected.count(e.node)) SendMessageA(list, LB_SETSEL, TRUE, index);
  }
}

void SetAll(HWND dialog, BOOL on) {
  SendDlgItemMessageA(dialog, IDC_NAME_LIST, LB_SETSEL, on, -1);
}

void Confirm(HWND dialog, DialogData& data) {
  HWND list = GetDlgItem(dialog, IDC_NAME_LIST);
  auto count = static_cast<int>(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
  std::vector<int> indices(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count > 0)
    SendMessageA(list, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(indices.data()));
  data.picked = scene::PickedSelection(data.entries, indices);
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK SelectByNameProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* data = reinterpret_cast<DialogData*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Fill(dialog, *reinterpret_cast<DialogData*>(lParam));
      CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_ALL:
          SetAll(dialog, TRUE);
          return TRUE;
        case IDC_NONE:
          SetAll(dialog, FALSE);
          return TRUE;
        case IDC_NAME_LIST:
          if (HIWORD(wParam) == LBN_DBLCLK) Confirm(dialog, *data);
          return TRUE;
        case IDOK:
          Confirm(dialog, *data);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace

bool RunSelectByName(HINSTANCE instance, HWND owner, const scene::Scene& scene,
                     std::vector<scene::SceneNode*>& picked) {
  const std::vector<scene::SceneNode*>& selection = scene.Selection();
  DialogData data{scene::BuildNameList(scene), {selection.begin(), selection.end()}, {}};
  INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_SELECT_BY_NAME), owner,
                                   SelectByNameProc, reinterpret_cast<LPARAM>(&data));
  if (result != IDOK) return false;
  picked = std::move(data.picked);
  return true;
}

}  // namespace minihost
