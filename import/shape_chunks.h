#pragma once

// The geometry that a census page draws its pictures from, kept on the imported nodes in
// chunks of MiniHost's own when the import is asked for it (ImportOptions::shapes), so that
// it comes back from the reader process with the scene: each mesh's largest triangles once,
// on the first node that shows the mesh, and on every node with meshes its place in the
// scene and the numbers of its meshes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene.h"

namespace modelimport {

// The key of the shape chunks: MiniHost's class id, one sub id for each kind.
constexpr Class_ID kShapeClassId(0x6d696e69, 0x73686170);
constexpr SClass_ID kShapeSuperClassId = UTILITY_CLASS_ID;
constexpr std::uint32_t kPlacementSubId = 0;
constexpr std::uint32_t kMeshSubId = 1;

// The most triangles one picture draws: the largest of those turned to its view. A mesh
// keeps twice as many, its largest, since about half of a closed mesh faces away.
constexpr std::size_t kPictureTriangles = 400;
constexpr std::size_t kMeshTriangles = 2 * kPictureTriangles;

using Point3 = std::array<float, 3>;
// Corners in the order that makes the front face counter-clockwise.
using Triangle = std::array<Point3, 3>;

struct ShapeMesh {
  std::uint32_t index = 0;          // the mesh's number in its file
  std::vector<Triangle> triangles;  // in the mesh's own axes, the largest first
};

struct Placement {
  // The node's transform in the whole scene, the rows of a 3x4 matrix: p' = M (p, 1).
  std::array<float, 12> world{};
  std::vector<std::uint32_t> meshes;  // the numbers of its meshes in its file
};

// The meshes that a node shows first, in one chunk. A mesh keeps its corners to 1/65535 of
// its extent along each axis.
std::string EncodeMeshes(const std::vector<ShapeMesh>& meshes);
// False when `bytes` are no such meshes.
bool DecodeMeshes(std::string_view bytes, std::vector<ShapeMesh>& meshes);

std::string EncodePlacement(const Placement& placement);
// False when `bytes` is no such placement or its transform is not finite.
bool DecodePlacement(std::string_view bytes, Placement& placement);

}  // namespace modelimport
