#pragma once

#include <windows.h>

#include <vector>

#include "scene/scene.h"

namespace minihost {

// The modal select-by-name dialog over `scene`. True when the user pressed "Select";
// `picked` is then the new selection (list order, closed groups whole).
bool RunSelectByName(HINSTANCE instance, HWND owner, const scene::Scene& scene,
                     std::vector<scene::SceneNode*>& picked);

}  // namespace minihost
