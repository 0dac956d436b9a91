#pragma once

// A scene as text, for comparing imported node trees.

#include <sstream>
#include <string>
#include <vector>

#include "scene/scene.h"

// One line per node in scene order: two spaces per level, the name, and "[group]" on a
// group head.
inline std::string Outline(const scene::Scene& scene) {
  std::ostringstream out;
  scene.ForEach([&](scene::SceneNode& n, int depth) {
    out << std::string(2 * depth, ' ') << n.Name() << (n.GroupHead() ? " [group]" : "") << '\n';
  });
  return out.str();
}

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + '\n';
  return text;
}
