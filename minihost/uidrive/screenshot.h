#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace uidrive {

// Saves a PNG of the windows (bottom first) as the screen shows them, each copied from its
// own device context with its visible child windows; false with a reason.
bool SaveScreenshot(const std::vector<HWND>& windows, const std::string& path, std::string* error);

}  // namespace uidrive
