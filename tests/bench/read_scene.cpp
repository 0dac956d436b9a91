// The floor of a census of a scene file: scene::LoadSceneFile alone, the scene not freed.
// usage: read_scene FILE

#include <cstdio>
#include <string>

#include "scene/scene.h"
#include "scene/scene_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: read_scene FILE\n", stderr);
    return 2;
  }
  // Left to the process's end, as kitroll census leaves the scenes it counted.
  auto* scene = new scene::Scene;
  std::string error;
  if (!scene::LoadSceneFile(argv[1], *scene, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("nodes %zu\n", scene->NodeCount());
  return 0;
}
