#include "output/shape_index.h"

#include "import/largest_triangles.h"
#include "scene/group_walk.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace kitroll {

namespace {

Point3 Transform(const std::array<float, 12>& m, const Point3& p) {
  Point3 out;
  for (int row = 0; row < 3; ++row)
    out[row] = m[4 * row] * p[0] + m[4 * row + 1] * p[1] + m[4 * row + 2] * p[2] + m[4 * row + 3];
  return out;
}

std::string_view ChunkBytes(scene::SceneNode& node, std::uint32_t subId) {
  const AppDataChunk* chunk =
      node.GetAppDataChunk(modelimport::kShapeClassId, modelimport::kShapeSuperClassId, subId);
  if (chunk == nullptr || chunk->data == nullptr) return {};
  return std::string_view(static_cast<const char*>(chunk->data), chunk->length);
}

}  // namespace

void ShapeIndex::AddModel(const scene::Scene& scene) {
  // The meshes of this model by their numbers. A mesh comes with the first node that shows
  // it, so that each node's are known when it is met in scene order.
  std::unordered_map<std::uint32_t, const Mesh*> byIndex;
  scene.ForEach([&](scene::SceneNode& node, int) {
    std::vector<modelimport::ShapeMesh> first;
    if (modelimport::DecodeMeshes(ChunkBytes(node, modelimport::kMeshSubId), first)) {
      for (modelimport::ShapeMesh& m : first) {
        Mesh& mesh = meshes_.emplace_back();
        mesh.triangles = std::move(m.triangles);
        for (const Triangle& t : mesh.triangles) mesh.areas.push_back(modelimport::TriangleArea(t));
        byIndex.emplace(m.index, &mesh);
      }
    }
    modelimport::Placement placement;
    if (!modelimport::DecodePlacement(ChunkBytes(node, modelimport::kPlacementSubId), placement))
      return;
    Shown shown;
    shown.world = placement.world;
    const auto& m = placement.world;
    shown.stretch = 0;
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        shown.stretch += m[4 * row + column] * m[4 * row + column];
    const float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                      m[2] * (m[4] * m[9] - m[5] * m[8]);
    shown.mirrors = det < 0;
    for (std::uint32_t index : placement.meshes) {
      const auto found = byIndex.find(index);
      if (found != byIndex.end()) shown.meshes.push_back(found->second);
    }
    shown_.emplace(&node, std::move(shown));
  });
}

void ShapeIndex::AddSceneFile(const scene::Scene& scene) {
  for (const auto& top : scene.TopLevel()) sceneFileTops_.insert(top.get());
}

bool ShapeIndex::OfSceneFile(INode* node) const {
  auto* n = dynamic_cast<scene::SceneNode*>(node);
  while (n != nullptr && n->Parent() != nullptr) n = n->Parent();
  return n != nullptr && sceneFileTops_.count(n) != 0;
}

PictureTriangles ShapeIndex::Gather(INode* node) const {
  PictureTriangles picture;
  modelimport::LargestTriangles kept(modelimport::kPictureTriangles);
  bool anyMesh = false;
  const auto take = [&](INode* n) {
    const auto found = shown_.find(n);
    if (found == shown_.end()) return;
    const Shown& shown = found->second;
    anyMesh = anyMesh || !shown.meshes.empty();
    for (const Mesh* mesh : shown.meshes)
      for (std::size_t i = 0; i < mesh->triangles.size(); ++i) {
        // The rest of the mesh is smaller still, and cannot grow past the smallest kept.
        if (!kept.Takes(mesh->areas[i] * shown.stretch)) break;
        Triangle t;
        for (int c = 0; c < 3; ++c) t[c] = Transform(shown.world, mesh->triangles[i][c]);
        if (shown.mirrors) std::swap(t[1], t[2]);
        const float area = modelimport::TriangleArea(t);
        if (std::isfinite(area) && area > 0 && FacesView(t)) kept.Offer(area, t);
      }
  };
  take(node);
  if (node->IsGroupHead()) {
    // Everything below the head, a member's own children too.
    scene::ForEachBelow(node, [&](INode* child, int) {
      take(child);
      return true;
    });
  }
  picture.triangles = kept.Take();
  if (!picture.triangles.empty()) return picture;
  picture.missing = anyMesh             ? NoPicture::kNoFaceInView
                    : OfSceneFile(node) ? NoPicture::kSceneFile
                                        : NoPicture::kNoMesh;
  return picture;
}

}  // namespace kitroll
