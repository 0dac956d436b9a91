#pragma once

#include <windows.h>

namespace minihost {

// The object that a window of MiniHost's own was created for: CreateWindow's parameter,
// kept in GWLP_USERDATA from WM_NCCREATE on; null for the messages before it.
template <class T>
T* WindowSelf(HWND hWnd, UINT msg, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  return reinterpret_cast<T*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
}

}  // namespace minihost
