#include "shape_chunks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace modelimport {

namespace {

constexpr float kSteps = 65535.0f;
constexpr double kLargest = std::numeric_limits<float>::max();

void PutWord(std::string& out, std::uint32_t word, int bytes = 4) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((word >> (8 * i)) & 0xff);
}

void PutFloat(std::string& out, float value) {
  std::uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  PutWord(out, word);
}

// Reads little-endian fields off the front of the bytes.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Left() const { return bytes_.size() - at_; }

  bool Word(std::uint32_t& word, int size = 4) {
    if (Left() < static_cast<std::size_t>(size)) return false;
    word = 0;
    for (int i = 0; i < size; ++i)
      word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += size;
    return true;
  }
  bool Float(float& value) {
    std::uint32_t word;
    if (!Word(word)) return false;
    std::memcpy(&value, &word, sizeof value);
    return std::isfinite(value);
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

void AppendMesh(std::string& out, const ShapeMesh& mesh) {
  Point3 low, high;
  low.fill(std::numeric_limits<float>::max());
  high.fill(std::numeric_limits<float>::lowest());
  for (const Triangle& t : mesh.triangles)
    for (const Point3& p : t)
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], p[axis]);
        high[axis] = std::max(high[axis], p[axis]);
      }
  Point3 step{};
  for (int axis = 0; axis < 3; ++axis) {
    if (mesh.triangles.empty()) low[axis] = 0;
    // The extent in float, which a difference of large coordinates may overflow.
    const double extent = static_cast<double>(high[axis]) - low[axis];
    if (extent > 0) step[axis] = static_cast<float>(extent / kSteps);
  }
  PutWord(out, mesh.index);
  PutWord(out, static_cast<std::uint32_t>(mesh.triangles.size()));
  for (float v : low) PutFloat(out, v);
  for (float v : step) PutFloat(out, v);
  for (const Triangle& t : mesh.triangles)
    for (const Point3& p : t)
      for (int axis = 0; axis < 3; ++axis) {
        const double steps =
            step[axis] > 0 ? (static_cast<double>(p[axis]) - low[axis]) / step[axis] : 0.0;
        PutWord(out, static_cast<std::uint32_t>(std::clamp(std::lround(steps), 0L, 65535L)), 2);
      }
}

bool TakeMesh(Reader& in, ShapeMesh& mesh) {
  std::uint32_t index, count;
  Point3 low, step;
  if (!in.Word(index) || !in.Word(count)) return false;
  for (float& v : low)
    if (!in.Float(v)) return false;
  for (float& v : step)
    if (!in.Float(v) || v < 0) return false;
  if (in.Left() < std::size_t{count} * 18) return false;
  mesh.index = index;
  mesh.triangles.resize(count);
  for (Triangle& t : mesh.triangles)
    for (Point3& p : t)
      for (int axis = 0; axis < 3; ++axis) {
        std::uint32_t steps = 0;
        in.Word(steps, 2);
        // In double: the extent of a mesh may be more than a float holds, and a step rounded
        // up may take the highest corner past it.
        const double at = low[axis] + static_cast<double>(steps) * step[axis];
        p[axis] = static_cast<float>(std::clamp(at, -kLargest, kLargest));
      }
  return true;
}

}  // namespace

std::string EncodeMeshes(const std::vector<ShapeMesh>& meshes) {
  std::string out;
  PutWord(out, static_cast<std::uint32_t>(meshes.size()));
  for (const ShapeMesh& mesh : meshes) AppendMesh(out, mesh);
  return out;
}

bool DecodeMeshes(std::string_view bytes, std::vector<ShapeMesh>& meshes) {
  Reader in(bytes);
  std::uint32_t count;
  // Each mesh takes 32 bytes at least.
  if (!in.Word(count) || in.Left() / 32 < count) return false;
  std::vector<ShapeMesh> decoded(count);
  for (ShapeMesh& mesh : decoded)
    if (!TakeMesh(in, mesh)) return false;
  if (in.Left() != 0) return false;
  meshes = std::move(decoded);
  return true;
}

std::string EncodePlacement(const Placement& placement) {
  std::string out;
  for (float v : placement.world) PutFloat(out, v);
  PutWord(out, static_cast<std::uint32_t>(placement.meshes.size()));
  for (std::uint32_t m : placement.meshes) PutWord(out, m);
  return out;
}

bool DecodePlacement(std::string_view bytes, Placement& placement) {
  Reader in(bytes);
  Placement decoded;
  for (float& v : decoded.world)
    if (!in.Float(v)) return false;
  std::uint32_t count;
  if (!in.Word(count) || in.Left() != std::size_t{count} * 4) return false;
  decoded.meshes.resize(count);
  for (std::uint32_t& m : decoded.meshes) in.Word(m);
  placement = std::move(decoded);
  return true;
}

}  // namespace modelimport
