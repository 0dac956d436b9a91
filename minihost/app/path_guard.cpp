#include "path_guard.h"

#include <dlgs.h>

#include <string>

#include "logic/device_name.h"

namespace minihost {

namespace {

constexpr char kOldProc[] = "MiniHostPathGuard";

bool Absolute(const std::string& name) {
  return (name.size() >= 2 && name[1] == ':') ||
         (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

// The text of the dialog's file-name field.
std::string TypedName(HWND dialog) {
  const int field = GetDlgItem(dialog, cmb13) != nullptr ? cmb13 : edt1;
  HWND edit = GetDlgItem(dialog, field);
  std::string name(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
  name.resize(
      static_cast<std::size_t>(GetWindowTextA(edit, name.data(), static_cast<int>(name.size()))));
  return name;
}

// The full path the dialog would make of `name`, its file-name field.
std::string TypedPath(HWND dialog, const std::string& name) {
  if (Absolute(name)) return name;
  char folder[MAX_PATH * 4] = "";
  SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
  return std::string(folder) + "\\" + name;
}

// Why the dialog must not take what its file-name field holds; empty when it may.
std::string Refusal(HWND dialog) {
  const std::string name = TypedName(dialog);
  const std::size_t length = TypedPath(dialog, name).size();
  if (length >= MAX_PATH)
    return "The path has " + std::to_string(length) + " characters; at most " +
           std::to_string(MAX_PATH - 1) + " are allowed.";
  std::string device = DeviceNameRefusal(name);
  return device.empty() ? "" : device + ".";
}

LRESULT CALLBACK GuardProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto old = reinterpret_cast<WNDPROC>(GetPropA(dialog, kOldProc));
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        const std::string refusal = Refusal(dialog);
        if (!refusal.empty()) {
          MessageBoxA(dialog, refusal.c_str(), "MiniHost", MB_OK | MB_ICONWARNING);
          return 0;
        }
      }
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      RemovePropA(dialog, kOldProc);
      break;
  }
  return CallWindowProcA(old, dialog, msg, wParam, lParam);
}

UINT_PTR CALLBACK GuardHook(HWND child, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    HWND dialog = GetParent(child);
    SetPropA(dialog, kOldProc, reinterpret_cast<HANDLE>(GetWindowLongPtrA(dialog, GWLP_WNDPROC)));
    SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardProc));
  }
  return 0;
}

}  // namespace

void GuardFileDialogPath(OPENFILENAMEA& ofn) {
  ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
  ofn.lpfnHook = GuardHook;
}

}  // namespace minihost
