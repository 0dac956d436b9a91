// The exported accelerator switch and window centring.

#include <algorithm>

#include "host/host.h"

namespace {

bool acceleratorsOn = true;

}  // namespace

void DisableAccelerators() {
  acceleratorsOn = false;
}

void EnableAccelerators() {
  acceleratorsOn = true;
}

BOOL AcceleratorsEnabled() {
  return acceleratorsOn;
}

void CenterWindow(HWND window, HWND parent) {
  RECT rc;
  if (!GetWindowRect(window, &rc)) return;
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT over = work;
  if (parent) GetWindowRect(parent, &over);
  int w = rc.right - rc.left;
  int h = rc.bottom - rc.top;
  int x = over.left + (over.right - over.left - w) / 2;
  int y = over.top + (over.bottom - over.top - h) / 2;
  // Keep the window on the screen, its top-left corner first.
  x = std::max<int>(work.left, std::min<int>(x, work.right - w));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
  if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) {
    POINT pt{x, y};
    ScreenToClient(GetParent(window), &pt);
    x = pt.x;
    y = pt.y;
  }
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
