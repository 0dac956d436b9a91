#include "shape_fingerprint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <assimp/scene.h>

namespace minihost {

namespace {

constexpr double kSteps = 1024;

// FNV-1a over 64 bits.
class Hash {
 public:
  void Add(std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      state_ = (state_ ^ ((value >> (8 * byte)) & 0xff)) * 0x100000001b3ull;
    }
  }
  std::uint64_t Value() const { return state_; }

 private:
  std::uint64_t state_ = 0xcbf29ce484222325ull;
};

bool Finite(const aiVector3D& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::vector<const aiMesh*> Meshes(const aiScene& scene, const aiNode& node) {
  std::vector<const aiMesh*> meshes;
  if (node.mMeshes == nullptr) return meshes;
  for (unsigned i = 0; i < node.mNumMeshes; ++i)
    if (node.mMeshes[i] < scene.mNumMeshes && scene.mMeshes[node.mMeshes[i]] != nullptr)
      meshes.push_back(scene.mMeshes[node.mMeshes[i]]);
  return meshes;
}

std::string Fingerprint(const std::vector<const aiMesh*>& meshes) {
  double low[3], high[3];
  std::fill(low, low + 3, std::numeric_limits<double>::infinity());
  std::fill(high, high + 3, -std::numeric_limits<double>::infinity());
  for (const aiMesh* mesh : meshes)
    for (unsigned v = 0; mesh->mVertices != nullptr && v < mesh->mNumVertices; ++v)
      if (Finite(mesh->mVertices[v]))
        for (int axis = 0; axis < 3; ++axis) {
          low[axis] = std::min(low[axis], static_cast<double>(mesh->mVertices[v][axis]));
          high[axis] = std::max(high[axis], static_cast<double>(mesh->mVertices[v][axis]));
        }
  const double side = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2], 0.0});
  // A mesh that is a point, or of no finite corner, has each corner at the box's corner.
  const double step = side > 0 && std::isfinite(side) ? kSteps / side : 0;
  Hash hash;
  hash.Add(meshes.size());
  for (const aiMesh* mesh : meshes) {
    const unsigned corners = mesh->mVertices == nullptr ? 0 : mesh->mNumVertices;
    hash.Add(corners);
    for (unsigned v = 0; v < corners; ++v) {
      const aiVector3D& p = mesh->mVertices[v];
      // A corner that is not finite counts as one, wherever it is.
      hash.Add(Finite(p));
      if (!Finite(p)) continue;
      for (int axis = 0; axis < 3; ++axis)
        hash.Add(static_cast<std::uint64_t>(std::llround((p[axis] - low[axis]) * step)));
    }
    const unsigned faces = mesh->mFaces == nullptr ? 0 : mesh->mNumFaces;
    hash.Add(faces);
    for (unsigned f = 0; f < faces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      const unsigned indices = face.mIndices == nullptr ? 0 : face.mNumIndices;
      hash.Add(indices);
      for (unsigned i = 0; i < indices; ++i) hash.Add(face.mIndices[i]);
    }
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string text(12, '0');
  const std::uint64_t value = hash.Value();
  for (int d = 0; d < 12; ++d) text[d] = kDigits[(value >> (60 - 4 * d)) & 0xf];
  return text;
}

}  // namespace

ShapeFingerprints::ShapeFingerprints(const aiScene& scene) : scene_(scene) {}

std::optional<std::string> ShapeFingerprints::Of(const aiNode& node) {
  const std::vector<const aiMesh*> meshes = Meshes(scene_, node);
  if (meshes.empty()) return std::nullopt;
  const std::string key(reinterpret_cast<const char*>(node.mMeshes),
                        node.mNumMeshes * sizeof node.mMeshes[0]);
  const auto known = known_.find(key);
  if (known != known_.end()) return known->second;
  return known_.emplace(key, Fingerprint(meshes)).first->second;
}

}  // namespace minihost
