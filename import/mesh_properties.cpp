#include "mesh_properties.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include <assimp/scene.h>

#include "assimp_text.h"

namespace modelimport {

namespace {

constexpr std::string_view kMesh = "mesh";
constexpr std::string_view kShape = "shape";

// How finely a shape's corners are told apart: steps along the longest side of its box.
constexpr double kSteps = 1024;

// FNV-1a over 64 bits.
class Hash {
 public:
  void Add(std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte)
      state_ = (state_ ^ ((value >> (8 * byte)) & 0xff)) * 0x100000001b3ull;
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
  if (node.mMeshes == nullptr || scene.mMeshes == nullptr) return meshes;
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
  // A shape that is one point, or has no finite corner, has every corner at its box's.
  const double step = side > 0 && std::isfinite(side) ? kSteps / side : 0;
  Hash hash;
  hash.Add(meshes.size());
  for (const aiMesh* mesh : meshes) {
    const unsigned corners = mesh->mVertices == nullptr ? 0 : mesh->mNumVertices;
    hash.Add(corners);
    for (unsigned v = 0; v < corners; ++v) {
      const aiVector3D& p = mesh->mVertices[v];
      // A corner that is not finite counts as one, wherever it lies.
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
  for (int d = 0; d < 11; ++d) text[d] = kDigits[(hash.Value() >> (60 - 4 * d)) & 0xf];
  // The last a letter, so that a census of nodes named by their shape cuts no digit off.
  text[11] = kDigits[10 + (hash.Value() & 0xf) % 6];
  return text;
}

}  // namespace

std::vector<std::string_view> MeshPropertyNames() {
  return {kMesh, kShape};
}

MeshProperties::MeshProperties(const aiScene& scene, const ImportOptions& options)
    : scene_(scene), names_(scene), listing_(options.listProperties) {
  for (const AttribDef& def : options.attributes) {
    const int which = SameNoCase(def.name, kMesh) ? 0 : SameNoCase(def.name, kShape) ? 1 : -1;
    byAttribute_.push_back(which);
    wantMesh_ = wantMesh_ || which == 0;
    wantShape_ = wantShape_ || which == 1;
  }
  wantMesh_ = wantMesh_ || listing_;
  wantShape_ = wantShape_ || listing_;
}

void MeshProperties::Find(const aiNode& node) {
  mesh_.reset();
  shape_.reset();
  if (node.mNumMeshes == 0 || node.mMeshes == nullptr) return;
  if (wantMesh_) {
    std::string name = names_.MeshName(node);
    if (!name.empty()) mesh_ = std::move(name);
  }
  if (wantShape_) shape_ = Shape(node);
}

std::optional<std::string> MeshProperties::Text(std::size_t attribute) const {
  const int which = byAttribute_[attribute];
  return which == 0 ? mesh_ : which == 1 ? shape_ : std::nullopt;
}

void MeshProperties::List(std::vector<NodeProperty>& properties) const {
  if (!listing_) return;
  if (mesh_) properties.push_back({std::string(kMesh), PropertySource::kMesh, "string", mesh_});
  if (shape_)
    properties.push_back({std::string(kShape), PropertySource::kGeometry, "string", shape_});
}

std::optional<std::string> MeshProperties::Shape(const aiNode& node) {
  const std::string key(reinterpret_cast<const char*>(node.mMeshes),
                        node.mNumMeshes * sizeof node.mMeshes[0]);
  const auto known = shapes_.find(key);
  if (known != shapes_.end()) return known->second;
  const std::vector<const aiMesh*> meshes = Meshes(scene_, node);
  if (meshes.empty()) return std::nullopt;
  return shapes_.emplace(key, Fingerprint(meshes)).first->second;
}

}  // namespace modelimport
