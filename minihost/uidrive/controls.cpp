#include "uidrive/controls.h"

#include <algorithm>
#include <cstring>

#include "core/cust_messages.h"
#include "host/host.h"
#include "logic/script_line.h"

namespace uidrive {

namespace {

bool IsDialog(HWND window) {
  return ClassOf(window) == "#32770";
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
  return TRUE;
}

void AddDescendants(HWND parent, std::vector<HWND>& out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    out.push_back(c);
    AddDescendants(c, out);
  }
}

LONG ButtonKind(HWND control) {
  return GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
}

bool IsCustButton(HWND control) {
  return ClassOf(control) == "CustButton";
}

std::vector<HWND> ThreadWindows() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  auto length = static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
  std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

HWND PendingDialog() {
  for (HWND w : ThreadWindows())
    if (IsDialog(w) && !IsWindowVisible(w) && IsWindowEnabled(w)) return w;
  return nullptr;
}

HWND ActiveModalDialog() {
  std::vector<HWND> windows = ThreadWindows();
  std::vector<HWND> dialogs;
  for (HWND w : windows)
    if (IsDialog(w) && IsWindowVisible(w) && IsWindowEnabled(w)) dialogs.push_back(w);
  for (HWND d : dialogs) {
    bool ownsAnother = std::any_of(dialogs.begin(), dialogs.end(), [&](HWND other) {
      for (HWND o = GetWindow(other, GW_OWNER); o; o = GetWindow(o, GW_OWNER))
        if (o == d) return true;
      return false;
    });
    if (!ownsAnother) return d;
  }
  return nullptr;
}

std::vector<HWND> Descendants(const std::vector<HWND>& roots) {
  std::vector<HWND> out;
  for (HWND r : roots) AddDescendants(r, out);
  return out;
}

std::vector<HWND> Children(const std::vector<HWND>& roots) {
  std::vector<HWND> out;
  for (HWND r : roots)
    for (HWND c = GetWindow(r, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

HWND FindButton(const std::vector<HWND>& roots, const std::string& label) {
  for (HWND c : Descendants(roots)) {
    bool button = IsCustButton(c) || (ClassOf(c) == "Button" && ButtonKind(c) != BS_GROUPBOX);
    if (button && minihost::LabelText(TextOf(c)) == label) return c;
  }
  return nullptr;
}

HWND FindControl(const std::vector<HWND>& roots, int id) {
  for (HWND c : Descendants(roots))
    if (GetDlgCtrlID(c) == id) return c;
  return nullptr;
}

bool IsCheckable(HWND control) {
  if (IsCustButton(control)) return SendMessageA(control, CBM_GETTYPE, 0, 0) == CBT_CHECK;
  if (ClassOf(control) != "Button") return false;
  switch (ButtonKind(control)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return true;
  }
  return false;
}

bool IsChecked(HWND control) {
  return SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Click(HWND control) {
  return PostMessageA(control, BM_CLICK, 0, 0) != 0;
}

bool ChooseComboItem(HWND combo, const std::string& item, std::string* error) {
  auto index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(item.c_str()));
  if (index == CB_ERR) {
    if (error) *error = "the combo box has no item \"" + item + "\"";
    return false;
  }
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  PostMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  return true;
}

void PostKeyPress(HWND target, UINT vk) {
  UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  bool extended = vk == VK_DELETE || vk == VK_INSERT || vk == VK_HOME || vk == VK_END ||
                  vk == VK_PRIOR || vk == VK_NEXT || (vk >= VK_LEFT && vk <= VK_DOWN);
  LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (extended ? (1 << 24) : 0);
  PostMessageA(target, WM_KEYDOWN, vk, down);
  PostMessageA(target, WM_KEYUP, vk, down | (1 << 30) | (1u << 31));
}

void TypeText(HWND control, const std::string& text) {
  SetFocus(control);
  SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // Focus moves on, as a Tab would, to the next control of the dialog or page.
  HWND dialog = GetParent(control);
  HWND next = dialog ? GetNextDlgTabItem(dialog, control, FALSE) : nullptr;
  if (next && next != control) {
    SetFocus(next);
  } else {
    SetFocus(GetAncestor(control, GA_ROOT));
  }
}

}  // namespace uidrive
