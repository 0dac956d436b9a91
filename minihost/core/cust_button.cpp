#include "cust_button.h"

#include "control_class.h"
#include "cust_messages.h"
#include "host/host.h"

const char kCustButtonClass[] = "CustButton";

namespace {

struct ButtonState {
  int type = 0;
  bool checked = false;
  // Held down by the mouse or the space bar, or during a push button's notification.
  bool down = false;
  bool tracking = false;
  bool hasHighlight = false;
  COLORREF highlight = 0;
  HFONT font = nullptr;
};

ButtonState* StateOf(HWND hWnd) {
  return reinterpret_cast<ButtonState*>(GetWindowLongPtrA(hWnd, 0));
}

void Redraw(HWND hWnd) {
  InvalidateRect(hWnd, nullptr, TRUE);
  UpdateWindow(hWnd);
}

void Paint(HWND hWnd, const ButtonState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hWnd, &ps);
  RECT rc;
  GetClientRect(hWnd, &rc);
  bool pressed = s.down || s.checked;
  HBRUSH fill = pressed && s.hasHighlight ? CreateSolidBrush(s.highlight) : nullptr;
  FillRect(dc, &rc, fill ? fill : GetSysColorBrush(COLOR_BTNFACE));
  if (fill) DeleteObject(fill);
  DrawEdge(dc, &rc, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

  char text[256];
  GetWindowTextA(hWnd, text, sizeof text);
  HGDIOBJ oldFont = s.font ? SelectObject(dc, s.font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(hWnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  RECT textRc = rc;
  if (pressed) OffsetRect(&textRc, 1, 1);
  DrawTextA(dc, text, -1, &textRc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (oldFont) SelectObject(dc, oldFont);
  if (GetFocus() == hWnd) {
    RECT focus = rc;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
  EndPaint(hWnd, &ps);
}

// A click notifies the parent while the button is still drawn pressed: a check button stays
// pressed until SetCheck (false), a push button comes up once the parent has answered.
void Click(HWND hWnd) {
  ButtonState* s = StateOf(hWnd);
  if (!s || !IsWindowEnabled(hWnd)) return;
  if (s->type == CBT_CHECK) {
    s->checked = !s->checked;
  } else {
    s->down = true;
  }
  Redraw(hWnd);
  SendMessageA(GetParent(hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWnd), BN_CLICKED),
               reinterpret_cast<LPARAM>(hWnd));
  // The parent may have destroyed the button while answering.
  if (!IsWindow(hWnd) || (s = StateOf(hWnd)) == nullptr) return;
  s->down = false;
  Redraw(hWnd);
}

void MouseDown(HWND hWnd, ButtonState& s) {
  if (GetFocus() != hWnd) SetFocus(hWnd);
  SetCapture(hWnd);
  s.tracking = true;
  s.down = true;
  Redraw(hWnd);
}

bool Inside(HWND hWnd, LPARAM lParam) {
  RECT rc;
  GetClientRect(hWnd, &rc);
  POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return PtInRect(&rc, pt) != FALSE;
}

void MouseMove(HWND hWnd, ButtonState& s, LPARAM lParam) {
  if (!s.tracking) return;
  bool inside = Inside(hWnd, lParam);
  if (inside != s.down) {
    s.down = inside;
    Redraw(hWnd);
  }
}

void MouseUp(HWND hWnd, ButtonState& s, LPARAM lParam) {
  if (!s.tracking) return;
  s.tracking = false;
  ReleaseCapture();
  s.down = false;
  if (Inside(hWnd, lParam)) {
    Click(hWnd);
  } else {
    Redraw(hWnd);
  }
}

void SetChecked(HWND hWnd, ButtonState& s, bool checked) {
  if (s.checked == checked) return;
  s.checked = checked;
  Redraw(hWnd);
}

LRESULT CALLBACK CustButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ButtonState* s = StateOf(hWnd);
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(new ButtonState));
      break;
    case WM_NCDESTROY:
      delete s;
      SetWindowLongPtrA(hWnd, 0, 0);
      break;
    case WM_PAINT:
      if (s) Paint(hWnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
    case WM_ENABLE: {
      LRESULT result = DefWindowProcA(hWnd, msg, wParam, lParam);
      InvalidateRect(hWnd, nullptr, TRUE);
      return result;
    }
    case WM_SETFONT:
      if (s) s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hWnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hWnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (s) MouseDown(hWnd, *s);
      return 0;
    case WM_MOUSEMOVE:
      if (s) MouseMove(hWnd, *s, lParam);
      return 0;
    case WM_LBUTTONUP:
      if (s) MouseUp(hWnd, *s, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      if (s && s->tracking) {
        s->tracking = false;
        s->down = false;
        InvalidateRect(hWnd, nullptr, TRUE);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && s && !s->down) {
        s->down = true;
        Redraw(hWnd);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && s && s->down) {
        s->down = false;
        Click(hWnd);
      }
      return 0;
    case BM_CLICK:
      Click(hWnd);
      return 0;
    case BM_GETCHECK:
      return s && s->checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      if (s) SetChecked(hWnd, *s, wParam == BST_CHECKED);
      return 0;
    case CBM_GETTYPE:
      return s ? s->type : 0;
    case CBM_SETTYPE:
      if (s) s->type = static_cast<int>(wParam);
      return 0;
    case CBM_SETHIGHLIGHT:
      if (s) {
        s->hasHighlight = true;
        s->highlight = static_cast<COLORREF>(wParam);
        InvalidateRect(hWnd, nullptr, TRUE);
      }
      return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

bool RegisterCustButton(HINSTANCE coreInstance) {
  return RegisterControlClass(coreInstance, kCustButtonClass, CustButtonProc, CS_DBLCLKS,
                              reinterpret_cast<LPCSTR>(IDC_ARROW));
}
