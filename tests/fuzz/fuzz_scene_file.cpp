#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scene/scene_file.h"

// Any input is refused with a message of the reader's own that names the file and leaves
// the scene as it was, or it loads, and then what is saved from it loads back to the very
// same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  scene::Scene scene;
  scene.AddNode("Keep01");
  std::string error;
  if (!scene::ParseScene(text, "fuzz.json", scene, error)) {
    // The JSON library's own text shows only where the input itself holds it.
    const std::string library = "[json.exception.";
    if (error.rfind("fuzz.json:", 0) != 0 || scene.NodeCount() != 1 ||
        (error.find(library) != std::string::npos && text.find(library) == std::string::npos))
      std::abort();
    return 0;
  }
  const std::string saved = scene::SerializeScene(scene);
  scene::Scene again;
  if (!scene::ParseScene(saved, "saved.json", again, error)) std::abort();
  if (scene::SerializeScene(again) != saved) std::abort();
  return 0;
}
