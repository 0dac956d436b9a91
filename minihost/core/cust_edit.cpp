#include "cust_edit.h"

#include "control_class.h"

const char kCustEditClass[] = "CustEdit";

namespace {

constexpr int kFieldId = 1;

HWND FieldOf(HWND hWnd) {
  return reinterpret_cast<HWND>(GetWindowLongPtrA(hWnd, 0));
}

bool CreateField(HWND hWnd, const CREATESTRUCTA& cs) {
  DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_LEFT;
  if (cs.style & WS_DISABLED) style |= WS_DISABLED;
  HWND field = CreateWindowExA(
      WS_EX_CLIENTEDGE, "EDIT", cs.lpszName ? cs.lpszName : "", style, 0, 0, cs.cx, cs.cy, hWnd,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFieldId)), cs.hInstance, nullptr);
  SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(field));
  return field != nullptr;
}

// The parent hears the field's notifications as if the CustEdit itself sent them.
void Forward(HWND hWnd, WPARAM wParam) {
  SendMessageA(GetParent(hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWnd), HIWORD(wParam)),
               reinterpret_cast<LPARAM>(hWnd));
}

LRESULT CALLBACK CustEditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND field = FieldOf(hWnd);
  switch (msg) {
    case WM_CREATE:
      return CreateField(hWnd, *reinterpret_cast<CREATESTRUCTA*>(lParam)) ? 0 : -1;
    case WM_SIZE:
      if (field) MoveWindow(field, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (field) SetFocus(field);
      return 0;
    case WM_ENABLE:
      if (field) EnableWindow(field, static_cast<BOOL>(wParam));
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kFieldId && reinterpret_cast<HWND>(lParam) == field)
        Forward(hWnd, wParam);
      return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETFONT:
    case WM_GETFONT:
      return field ? SendMessageA(field, msg, wParam, lParam) : 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

bool RegisterCustEdit(HINSTANCE coreInstance) {
  return RegisterControlClass(coreInstance, kCustEditClass, CustEditProc, 0,
                              reinterpret_cast<LPCSTR>(IDC_IBEAM));
}
