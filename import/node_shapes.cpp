#include "node_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <assimp/scene.h>

#include "largest_triangles.h"

namespace modelimport {

namespace {

bool Finite(const aiVector3D& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const aiMatrix4x4& m) {
  for (unsigned row = 0; row < 3; ++row)
    for (unsigned column = 0; column < 4; ++column)
      if (!std::isfinite(m[row][column])) return false;
  return true;
}

Point3 At(const aiVector3D& v) {
  return {v.x, v.y, v.z};
}

// A triangle by the numbers of its corners in its mesh.
using Corners = std::array<unsigned, 3>;

// The mesh's faces as triangles, faces of more corners as fans; without points and lines, and
// without triangles that have a corner missing or not finite.
std::vector<Corners> Faces(const aiMesh& mesh) {
  std::vector<Corners> faces;
  if (mesh.mFaces == nullptr || mesh.mVertices == nullptr) return faces;
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    if (face.mNumIndices < 3 || face.mIndices == nullptr) continue;
    for (unsigned k = 1; k + 1 < face.mNumIndices; ++k) {
      const Corners corners = {face.mIndices[0], face.mIndices[k], face.mIndices[k + 1]};
      if (std::all_of(corners.begin(), corners.end(), [&](unsigned i) {
            return i < mesh.mNumVertices && Finite(mesh.mVertices[i]);
          }))
        faces.push_back(corners);
    }
  }
  return faces;
}

// The cells of a grid that a mesh's corners fall in, each cell's corners merged into one at
// their mean.
class Grid {
 public:
  Grid(const aiMesh& mesh, const std::vector<Corners>& faces, int cells)
      : mesh_(mesh), cells_(cells), cellOf_(mesh.mNumVertices, -1) {
    low_.fill(std::numeric_limits<double>::infinity());
    double high[3] = {-low_[0], -low_[0], -low_[0]};
    for (const Corners& f : faces)
      for (unsigned v : f)
        for (int axis = 0; axis < 3; ++axis) {
          low_[axis] = std::min(low_[axis], static_cast<double>(mesh.mVertices[v][axis]));
          high[axis] = std::max(high[axis], static_cast<double>(mesh.mVertices[v][axis]));
        }
    // Cubic cells, as many along the longest extent as asked.
    size_ = std::max({high[0] - low_[0], high[1] - low_[1], high[2] - low_[2]}) / cells;
  }

  // The merged corner that the mesh's corner `v` falls in.
  int Of(unsigned v) {
    if (cellOf_[v] >= 0) return cellOf_[v];
    std::uint64_t key = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const double at = size_ > 0 ? (mesh_.mVertices[v][axis] - low_[axis]) / size_ : 0;
      key = key * static_cast<std::uint64_t>(cells_) +
            static_cast<std::uint64_t>(std::clamp(static_cast<int>(at), 0, cells_ - 1));
    }
    const auto [found, added] = merged_.try_emplace(key, static_cast<int>(sums_.size()));
    if (added) sums_.push_back({0, 0, 0, 0});
    std::array<double, 4>& sum = sums_[found->second];
    for (int axis = 0; axis < 3; ++axis) sum[axis] += mesh_.mVertices[v][axis];
    sum[3] += 1;
    return cellOf_[v] = found->second;
  }

  Point3 Corner(int merged) const {
    const std::array<double, 4>& sum = sums_[merged];
    return {static_cast<float>(sum[0] / sum[3]), static_cast<float>(sum[1] / sum[3]),
            static_cast<float>(sum[2] / sum[3])};
  }

 private:
  const aiMesh& mesh_;
  int cells_;
  std::array<double, 3> low_;
  double size_;
  std::vector<int> cellOf_;
  std::unordered_map<std::uint64_t, int> merged_;
  std::vector<std::array<double, 4>> sums_;  // of the corners merged, and their number
};

// The mesh with its corners merged on a grid as fine as leaves at most `most` triangles: a
// coarser mesh of the same shape, where the largest triangles of a finely divided one would
// show a patch of it. Triangles that lose their area go; the rest keep the side they face, so
// that both faces of a thin part stay.
std::vector<Triangle> Simplified(const aiMesh& mesh, const std::vector<Corners>& faces,
                                 std::size_t most) {
  for (int cells = 32;;) {
    Grid grid(mesh, faces, cells);
    std::unordered_set<std::uint64_t> seen;
    std::vector<std::array<int, 3>> kept;
    for (const Corners& f : faces) {
      std::array<int, 3> m = {grid.Of(f[0]), grid.Of(f[1]), grid.Of(f[2])};
      if (m[0] == m[1] || m[1] == m[2] || m[0] == m[2]) continue;
      // One triangle for each turn of the same three merged corners.
      std::rotate(m.begin(), std::min_element(m.begin(), m.end()), m.end());
      const std::uint64_t key = (static_cast<std::uint64_t>(m[0]) << 42) |
                                (static_cast<std::uint64_t>(m[1]) << 21) |
                                static_cast<std::uint64_t>(m[2]);
      if (seen.insert(key).second) kept.push_back(m);
    }
    if (kept.size() <= most || cells == 1) {
      std::vector<Triangle> triangles;
      for (const auto& m : kept)
        triangles.push_back({grid.Corner(m[0]), grid.Corner(m[1]), grid.Corner(m[2])});
      return triangles;
    }
    // The triangles left grow with the square of the cells across.
    const double finer = cells * std::sqrt(static_cast<double>(most) / kept.size()) * 0.9;
    cells = std::clamp(static_cast<int>(finer), 1, cells - 1);
  }
}

void AddChunk(scene::SceneNode& node, std::uint32_t subId, const std::string& bytes) {
  void* data = HostMalloc(bytes.size());
  std::memcpy(data, bytes.data(), bytes.size());
  node.AddAppDataChunk(kShapeClassId, kShapeSuperClassId, subId,
                       static_cast<std::uint32_t>(bytes.size()), data);
}

}  // namespace

std::vector<Triangle> MeshTriangles(const aiMesh& mesh, std::size_t most) {
  const std::vector<Corners> faces = Faces(mesh);
  std::vector<Triangle> triangles;
  if (faces.size() > most) {
    triangles = Simplified(mesh, faces, most);
  } else {
    for (const Corners& f : faces)
      triangles.push_back(
          {At(mesh.mVertices[f[0]]), At(mesh.mVertices[f[1]]), At(mesh.mVertices[f[2]])});
  }
  LargestTriangles kept(most);
  for (const Triangle& t : triangles) {
    const float area = TriangleArea(t);
    // Also false for an area that is not a number.
    if (area > 0) kept.Offer(area, t);
  }
  return kept.Take();
}

NodeShapes::NodeShapes(const aiScene& scene) : scene_(scene), sent_(scene.mNumMeshes, false) {}

const aiMatrix4x4& NodeShapes::World(const aiNode& node) {
  // The chain up to the first node whose transform is known, composed from the top down.
  std::vector<const aiNode*> chain;
  for (const aiNode* n = &node; n != nullptr && world_.count(n) == 0; n = n->mParent)
    chain.push_back(n);
  for (auto n = chain.rbegin(); n != chain.rend(); ++n) {
    const aiNode* parent = (*n)->mParent;
    world_[*n] =
        parent == nullptr ? (*n)->mTransformation : world_.at(parent) * (*n)->mTransformation;
  }
  return world_.at(&node);
}

void NodeShapes::Fill(const aiNode& from, scene::SceneNode& node) {
  if (from.mNumMeshes == 0 || from.mMeshes == nullptr || scene_.mMeshes == nullptr) return;
  const aiMatrix4x4& world = World(from);
  if (!Finite(world)) return;
  Placement placement;
  for (unsigned row = 0; row < 3; ++row)
    for (unsigned column = 0; column < 4; ++column)
      placement.world[4 * row + column] = world[row][column];
  std::vector<ShapeMesh> first;
  for (unsigned i = 0; i < from.mNumMeshes; ++i) {
    const unsigned index = from.mMeshes[i];
    if (index >= scene_.mNumMeshes || scene_.mMeshes[index] == nullptr) continue;
    placement.meshes.push_back(index);
    if (sent_[index]) continue;
    sent_[index] = true;
    first.push_back({index, MeshTriangles(*scene_.mMeshes[index], kMeshTriangles)});
  }
  if (placement.meshes.empty()) return;
  AddChunk(node, kPlacementSubId, EncodePlacement(placement));
  if (!first.empty()) AddChunk(node, kMeshSubId, EncodeMeshes(first));
}

}  // namespace modelimport
