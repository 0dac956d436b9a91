#pragma once

#include <windows.h>

// The module instance handle, stored by the module entry on every call; every template,
// bitmap and rollup page is loaded from it.
extern HINSTANCE hInstance;
