#include "closed_surface.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <assimp/scene.h>

#include "affine.h"

namespace modelimport {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Marks a ring's last corner among the corners of all rings.
constexpr std::uint32_t kLast = std::uint32_t{1} << 31;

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
      const Bits& held = positions_[slot];
      if (held[0] == bits[0] && held[1] == bits[1] && held[2] == bits[2]) return slot;
    }
  }

  std::size_t Count() const { return positions_.size(); }

 private:
  std::vector<std::uint32_t> slots_;
  int shift_;
  std::vector<Bits> positions_;
};

}  // namespace

Surface SurfaceOf(const aiScene& scene, const unsigned* meshes, std::size_t count) {
  std::vector<const aiMesh*> parts;
  std::size_t points = 0, corners = 0;
  for (std::size_t m = 0; m < count; ++m) {
    if (scene.mMeshes == nullptr || meshes[m] >= scene.mNumMeshes) return {};
    const aiMesh* mesh = scene.mMeshes[meshes[m]];
    if (mesh == nullptr || mesh->mFaces == nullptr) return {};
    parts.push_back(mesh);
    points += mesh->mVertices == nullptr ? 0 : mesh->mNumVertices;
    for (unsigned f = 0; f < mesh->mNumFaces; ++f)
      if (mesh->mFaces[f].mNumIndices >= 3) corners += mesh->mFaces[f].mNumIndices;
  }
  if (points == 0 || points >= kLast || corners >= kLast) return {};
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
  // Each polygon as the ring of its welded corners, none twice in a row, one after another,
  // the last corner of each marked; the volume of cones from one point, so that far-off
  // coordinates lose no precision.
  std::vector<std::uint32_t> rings;
  rings.reserve(corners);
  std::vector<const aiVector3D*> at;
  double sixfold = 0;
  const aiVector3D* origin = nullptr;
  std::size_t base = 0;
  for (const aiMesh* mesh : parts) {
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      // Points and lines are no surface.
      if (face.mNumIndices < 3) continue;
      if (face.mIndices == nullptr || mesh->mVertices == nullptr) return {};
      const std::size_t first = rings.size();
      at.clear();
      for (unsigned k = 0; k < face.mNumIndices; ++k) {
        const unsigned index = face.mIndices[k];
        if (index >= mesh->mNumVertices) return {};
        const std::uint32_t id = ids[base + index];
        if (rings.size() == first || rings.back() != id) {
          rings.push_back(id);
          at.push_back(&mesh->mVertices[index]);
        }
      }
      while (rings.size() > first + 1 && rings[first] == rings.back()) {
        rings.pop_back();
        at.pop_back();
      }
      // A polygon that welding made into a line or a point encloses nothing.
      if (rings.size() < first + 3) {
        rings.resize(first);
        continue;
      }
      rings.back() |= kLast;
      if (origin == nullptr) origin = at[0];
      auto from = [&](const aiVector3D* v) {
        return Vec3{double(v->x) - origin->x, double(v->y) - origin->y, double(v->z) - origin->z};
      };
      const Vec3 apex = from(at[0]);
      for (std::size_t k = 1; k + 1 < at.size(); ++k)
        sixfold += Dot(apex, Cross(from(at[k]), from(at[k + 1])));
    }
    base += mesh->mVertices == nullptr ? 0 : mesh->mNumVertices;
  }
  const Surface open{false, sixfold / 6};
  if (rings.empty()) return {};
  ids = {};
  // Visits each directed edge of the rings.
  auto forEachEdge = [&](auto visit) {
    std::size_t first = 0;
    for (std::size_t k = 0; k < rings.size(); ++k) {
      const bool last = (rings[k] & kLast) != 0;
      visit(rings[k] & ~kLast, rings[last ? first : k + 1] & ~kLast);
      if (last) first = k + 1;
    }
  };
  // Each edge by its lower end, as its other end and which way it runs: closed where each
  // lower end's list holds every other end exactly twice, once each way. bounds[p] is where
  // p's list starts, bounds[p + 1] where it ends.
  std::vector<std::uint32_t> bounds(welded + 1, 0);
  forEachEdge([&](std::uint32_t from, std::uint32_t to) { ++bounds[std::min(from, to)]; });
  for (std::size_t p = 1; p <= welded; ++p) bounds[p] += bounds[p - 1];
  std::vector<std::uint32_t> ends(rings.size());
  forEachEdge([&](std::uint32_t from, std::uint32_t to) {
    ends[--bounds[std::min(from, to)]] = from < to ? to << 1 : (from << 1) | 1;
  });
  rings = {};
  for (std::size_t p = 0; p < welded; ++p) {
    const auto first = ends.begin() + bounds[p], last = ends.begin() + bounds[p + 1];
    if ((last - first) % 2 != 0) return open;
    std::sort(first, last);
    for (auto e = first; e != last; e += 2)
      if ((e[0] & 1) != 0 || e[1] != (e[0] | 1) || (e + 2 != last && (e[2] >> 1) == (e[0] >> 1)))
        return open;
  }
  return {true, sixfold / 6};
}

}  // namespace modelimport
