#include "census_files.h"

#include <cstring>
#include <stdexcept>

#include "attrib/attrib_store.h"
#include "scene/scene_file.h"
#include "scene_sketch.h"

namespace kitroll_test {

std::string WriteSketch(const TempFolder& dir, const std::string& name, const std::string& sketch,
                        const std::vector<NodeText>& texts, const std::vector<std::string>& open) {
  scene::Scene scene;
  testsupport::Sketch(scene, sketch);
  for (const NodeText& t : texts) {
    scene::SceneNode* node = scene.FindByName(t.node);
    if (node == nullptr) throw std::invalid_argument("no node " + t.node);
    auto* data = static_cast<char*>(HostMalloc(t.text.size() + 1));
    std::memcpy(data, t.text.c_str(), t.text.size() + 1);
    PutAttribText(node, data, static_cast<std::uint32_t>(t.text.size() + 1), t.id);
  }
  for (const std::string& head : open) scene.FindByName(head)->SetGroupOpen(true);
  return dir.Write(name, scene::SerializeScene(scene));
}

}  // namespace kitroll_test
