#include <windows.h>

#include <commctrl.h>

#include "host/host.h"
#include "module.h"

HINSTANCE hInstance = nullptr;

namespace {
bool controlsInitialised = false;
}  // namespace

// Called on process and thread attach and detach. The system serialises these calls, so
// the flag needs no lock; later calls only store the same handle again.
BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD, LPVOID) {
  hInstance = hinstDLL;
  if (!controlsInitialised) {
    controlsInitialised = true;
    InitCustomControls(hInstance);
    InitCommonControls();
  }
  return TRUE;
}
