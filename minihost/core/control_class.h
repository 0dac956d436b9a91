#pragma once

#include <windows.h>

// Registers `name` as a global window class of `coreInstance`, with one pointer of window
// data; true when it is registered, also by an earlier call.
bool RegisterControlClass(HINSTANCE coreInstance, const char* name, WNDPROC proc, UINT style,
                          LPCSTR cursor);
