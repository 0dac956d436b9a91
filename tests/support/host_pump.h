#pragma once

#include <windows.h>

#include "host_app.h"

namespace testsupport {

// Dispatches what is queued, as the host's loop does, until nothing is left.
inline void Pump(minihost::HostApp& app) {
  for (int round = 0; round < 5; ++round) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT || app.PreTranslate(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  }
}

}  // namespace testsupport
