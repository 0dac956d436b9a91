#include <algorithm>
#include <string>

#include "platform/read_file.h"
#include "platform/replace_file.h"
#include "scene_file.h"

namespace scene {

bool LoadSceneFile(const std::string& path, Scene& scene, std::string& error) {
  std::string text;
  return platform::ReadWholeFile(path, text, error) && ParseScene(text, path, scene, error);
}

bool SaveSceneFile(const std::string& path, const Scene& scene, std::string& error) {
  int deepest = 0;
  scene.ForEach([&](SceneNode&, int depth) { deepest = std::max(deepest, depth + 1); });
  if (deepest > kMaxSceneDepth) {
    error = path + ": not saved: nodes nested deeper than " + std::to_string(kMaxSceneDepth) +
            " levels could not be loaded again";
    return false;
  }
  std::string why;
  if (!platform::ReplaceFileWith(path, SerializeScene(scene), why)) {
    error = path + ": not saved: " + why;
    return false;
  }
  return true;
}

}  // namespace scene
