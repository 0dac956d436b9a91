/*
 * Reads a scene file whole and passes its text to ParseScene, and writes a scene back through
 * ReplaceFileWith. Saving applies the same depth limit as loading. Both functions return false
 * with a message that starts with the path.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include "file_error.h"
#include "replace_file.h"
#include "scene_file.h"

namespace minihost {

bool LoadSceneFile(const std::string& path, Scene& scene, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = path + ": " + FileError(path, errno);
    return false;
  }
  std::string text;
  bool read = false;
  int readError = 0;
  try {
    char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
    // A folder opens on some systems and only fails when read.
    read = std::ferror(file) == 0;
    // Kept now because std::fclose may change errno before the message is made.
    readError = errno;
  } catch (const std::bad_alloc&) {
    // The FILE has no owner that would close it, so this early return has to.
    std::fclose(file);
    error = path + ": too large to load (out of memory)";
    return false;
  }
  std::fclose(file);
  if (!read) {
    error = path + ": " + FileError(path, readError);
    return false;
  }
  return ParseScene(text, path, scene, error);
}

bool SaveSceneFile(const std::string& path, const Scene& scene, std::string& error) {
  int deepest = 0;
  // `depth` counts from 0 at the top level, hence the added 1. The check comes before the write,
  // so a refused scene leaves the file alone.
  scene.ForEach([&](SceneNode&, int depth) { deepest = std::max(deepest, depth + 1); });
  if (deepest > kMaxSceneDepth) {
    error = path + ": not saved: nodes nested deeper than " + std::to_string(kMaxSceneDepth) +
            " levels could not be loaded again";
    return false;
  }
  std::string why;
  if (!ReplaceFileWith(path, SerializeScene(scene), why)) {
    error = path + ": not saved: " + why;
    return false;
  }
  return true;
}

}  // namespace minihost
