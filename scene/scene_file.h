#pragma once

// MiniHost's scene file: JSON with the nodes in scene order, their group flags, linked
// children and data chunks. Node names and "text" chunks hold one byte per character
// U+0000..U+00FF, as the host's 8-bit text does.

#include <string>

#include "scene.h"

namespace scene {

// Nodes nested deeper than this are refused, so that no file can exhaust the stack of
// the code that walks a scene recursively.
constexpr int kMaxSceneDepth = 1000;

// Replaces `scene` with the file's nodes; on failure leaves `scene` unchanged and
// sets `error` to one message naming the file, where (line:column, or a path such as
// nodes[2].children[0].name) and what is wrong.
bool LoadSceneFile(const std::string& path, Scene& scene, std::string& error);
bool ParseScene(const std::string& text, const std::string& fileNameForMessages, Scene& scene,
                std::string& error);

// Atomic, as ReplaceFileWith: on failure the old file is left byte for byte and `error`
// names the file, the failed step and the system's reason.
bool SaveSceneFile(const std::string& path, const Scene& scene, std::string& error);
// The scene as file text; works for any depth, although the loader refuses nodes nested
// deeper than kMaxSceneDepth.
std::string SerializeScene(const Scene& scene);

}  // namespace scene
