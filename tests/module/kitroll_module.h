#pragma once

#include <windows.h>

#include "host/plugin.h"

// Kitroll.dlu, loaded once for the whole test run from beside the test executable.
HMODULE KitrollModule();

// The export `name`, typed; null when it is missing.
template <typename Fn>
Fn KitrollExport(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(KitrollModule(), name)));
}
