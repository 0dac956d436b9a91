#include "closed_surface.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <assimp/scene.h>

#include "affine.h"

namespace minihost {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

using Bits = std::array<std::uint32_t, 3>;

// A position's bits, -0 taken for 0, so that points of one position weld.
Bits BitsOf(const aiVector3D& v) {
  Bits bits;
  const float coordinates[3] = {v.x == 0 ? 0.0f : v.x, v.y == 0 ? 0.0f : v.y,
                                v.z == 0 ? 0.0f : v.z};
  std::memcpy(bits.data(), coordinates, sizeof coordinates);
  return bits;
}

// The point's number among the meshes' points of distinct positions, from a flat table of
// open addressing: one array of numbers, no node for each entry, so that a mesh of
// millions of points welds in a few passes over memory.
class Welder {
 public:
  // At most half full: a probe takes a step or two.
  explicit Welder(std::size_t points) {
    std::size_t size = 16;
    for (shift_ = 64 - 4; size < 2 * points; --shift_) size *= 2;
    slots_.assign(size, kNone);
    positions_.reserve(points);
  }

  std::uint32_t Weld(const aiVector3D& v) {
    const Bits bits = BitsOf(v);
    std::uint64_t h = bits[0];
    h = (h * 0x9E3779B97F4A7C15ull) ^ bits[1];
    h = (h * 0x9E3779B97F4A7C15ull) ^ bits[2];
    h *= 0x9E3779B97F4A7C15ull;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(h >> shift_);; at = (at + 1) & mask) {
      std::uint32_t& slot = slots_[at];
      if (slot == kNone) {
        slot = static_cast<std::uint32_t>(positions_.size());
        positions_.push_back(bits);
        return slot;
      }
      if (positions_[slot] == bits) return slot;
    }
  }

  std::size_t Count() const { return positions_.size(); }

 private:
  std::vector<std::uint32_t> slots_;
  int shift_;
  std::vector<Bits> positions_;
};

struct Corner {
  std::uint32_t id;
  Vec3 position;
};

}  // namespace

Surface SurfaceOf(const aiScene& scene, const unsigned* meshes, std::size_t count) {
  std::vector<const aiMesh*> parts;
  std::size_t points = 0;
  for (std::size_t m = 0; m < count; ++m) {
    if (scene.mMeshes == nullptr || meshes[m] >= scene.mNumMeshes) return {};
    const aiMesh* mesh = scene.mMeshes[meshes[m]];
    if (mesh == nullptr || mesh->mFaces == nullptr) return {};
    parts.push_back(mesh);
    points += mesh->mVertices == nullptr ? 0 : mesh->mNumVertices;
  }
  if (points == 0 || points >= kNone) return {};
  // Each point's number by its position, the meshes' points one after another.
  std::vector<std::uint32_t> ids(points);
  std::size_t welded;
  {
    Welder welder(points);
    std::size_t next = 0;
    for (const aiMesh* mesh : parts)
      for (unsigned v = 0; mesh->mVertices != nullptr && v < mesh->mNumVertices; ++v)
        ids[next++] = welder.Weld(mesh->mVertices[v]);
    welded = welder.Count();
  }
  // Visits each polygon as the ring of its welded corners, none twice in a row; false where
  // a polygon names a point that its mesh lacks.
  std::vector<Corner> ring;
  auto forEachRing = [&](auto visit) {
    std::size_t base = 0;
    for (const aiMesh* mesh : parts) {
      for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        // Points and lines are no surface.
        if (face.mNumIndices < 3) continue;
        if (face.mIndices == nullptr || mesh->mVertices == nullptr) return false;
        ring.clear();
        for (unsigned k = 0; k < face.mNumIndices; ++k) {
          const unsigned index = face.mIndices[k];
          if (index >= mesh->mNumVertices) return false;
          const std::uint32_t id = ids[base + index];
          if (ring.empty() || ring.back().id != id) {
            const aiVector3D& v = mesh->mVertices[index];
            ring.push_back({id, {v.x, v.y, v.z}});
          }
        }
        while (ring.size() > 1 && ring.front().id == ring.back().id) ring.pop_back();
        // A polygon that welding made into a line or a point encloses nothing.
        if (ring.size() >= 3) visit();
      }
      base += mesh->mVertices == nullptr ? 0 : mesh->mNumVertices;
    }
    return true;
  };
  // The directed edges from each point, counted, then listed by the point they leave.
  std::vector<std::uint32_t> starts(welded + 1, 0);
  std::uint64_t edges = 0;
  double sixfold = 0;
  Vec3 origin{};
  bool placed = false;
  const bool inMeshes = forEachRing([&] {
    // Cones from one point, so that far-off coordinates lose no precision.
    if (!placed) origin = ring[0].position;
    placed = true;
    const Vec3 apex = Minus(ring[0].position, origin);
    for (std::size_t k = 0; k < ring.size(); ++k) {
      ++starts[ring[k].id + 1];
      if (k >= 1 && k + 1 < ring.size())
        sixfold +=
            Dot(apex, Cross(Minus(ring[k].position, origin), Minus(ring[k + 1].position, origin)));
    }
    edges += ring.size();
  });
  if (!inMeshes || edges == 0 || edges >= kNone) return {};
  for (std::size_t p = 0; p < welded; ++p) starts[p + 1] += starts[p];
  std::vector<std::uint32_t> ends(edges);
  {
    std::vector<std::uint32_t> filled(starts.begin(), starts.end() - 1);
    forEachRing([&] {
      for (std::size_t k = 0; k < ring.size(); ++k)
        ends[filled[ring[k].id]++] = ring[(k + 1) % ring.size()].id;
    });
  }
  for (std::size_t p = 0; p < welded; ++p) {
    const auto first = ends.begin() + starts[p], last = ends.begin() + starts[p + 1];
    std::sort(first, last);
    // An edge that two polygons run along in one direction.
    if (std::adjacent_find(first, last) != last) return {false, sixfold / 6};
  }
  // Each edge has its way back.
  for (std::size_t p = 0; p < welded; ++p)
    for (std::uint32_t k = starts[p]; k < starts[p + 1]; ++k) {
      const std::uint32_t q = ends[k];
      if (!std::binary_search(ends.begin() + starts[q], ends.begin() + starts[q + 1], p))
        return {false, sixfold / 6};
    }
  return {true, sixfold / 6};
}

}  // namespace minihost
