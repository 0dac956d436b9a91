#pragma once

// Functions that MiniHost's core library exports and the module imports, as a plug-in
// imports from its host's core library.
#if defined(_WIN32) && defined(KITHOST_BUILD)
#define HOSTAPI __declspec(dllexport)
#else
#define HOSTAPI
#endif
