#include "output_scenes.h"

#include <cstring>

#include "attrib/attrib_store.h"
#include "census/census_collector.h"
#include "scene_sketch.h"

namespace outputtest {

void Put(INode* node, const std::string& text, std::int32_t id) {
  auto* data = static_cast<char*>(HostMalloc(text.size() + 1));
  std::memcpy(data, text.c_str(), text.size() + 1);
  PutAttribText(node, data, static_cast<std::uint32_t>(text.size() + 1), id);
}

namespace {

CensusTable CensusOf(const std::vector<INode*>& nodes, bool explodeGroups) {
  CensusCollector census;
  census.Reset();
  census.explodeGroups = explodeGroups ? 1 : 0;
  census.VisitNodes(nodes.data(), nodes.size(), census.startDepth);
  return census.table;
}

}  // namespace

CensusTable Census(const scene::Scene& scene, const std::string& picks, bool explodeGroups) {
  return CensusOf(testsupport::Pick(scene, picks), explodeGroups);
}

CensusTable CensusOfAll(const scene::Scene& scene) {
  std::vector<INode*> nodes;
  for (const auto& node : scene.TopLevel()) nodes.push_back(node.get());
  return CensusOf(nodes, true);
}

std::vector<modelimport::Triangle> Box(modelimport::Point3 low, modelimport::Point3 high) {
  const int faces[6][4][3] = {
      {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}},
      {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}},
      {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}};
  std::vector<modelimport::Triangle> triangles;
  for (const auto& face : faces) {
    modelimport::Point3 c[4];
    for (int i = 0; i < 4; ++i)
      for (int axis = 0; axis < 3; ++axis) c[i][axis] = face[i][axis] != 0 ? high[axis] : low[axis];
    triangles.push_back({c[0], c[1], c[2]});
    triangles.push_back({c[0], c[2], c[3]});
  }
  return triangles;
}

std::array<float, 12> Moved(float x, float y, float z) {
  return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z};
}

namespace {

void PutChunk(scene::SceneNode* node, std::uint32_t subId, const std::string& bytes) {
  void* data = HostMalloc(bytes.size());
  std::memcpy(data, bytes.data(), bytes.size());
  node->AddAppDataChunk(modelimport::kShapeClassId, modelimport::kShapeSuperClassId, subId,
                        static_cast<std::uint32_t>(bytes.size()), data);
}

}  // namespace

void PutShape(scene::SceneNode* node, const std::array<float, 12>& world,
              const std::vector<std::uint32_t>& meshes,
              const std::vector<modelimport::ShapeMesh>& first) {
  if (!first.empty()) PutChunk(node, modelimport::kMeshSubId, modelimport::EncodeMeshes(first));
  modelimport::Placement placement;
  placement.world = world;
  placement.meshes = meshes;
  PutChunk(node, modelimport::kPlacementSubId, modelimport::EncodePlacement(placement));
}

}  // namespace outputtest
