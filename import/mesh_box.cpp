/*
 * Finds the box of a mesh's points, and widens bounds shared by many meshes with the points as a
 * placing takes them.
 */
#include "mesh_box.h"

#include <algorithm>
#include <cmath>

#include "assimp_affine.h"

namespace modelimport {

MeshBox BoxOf(const aiMesh& mesh) {
  MeshBox box;
  box.low = box.high = Point(mesh.mVertices[0]);
  for (unsigned v = 0; v < mesh.mNumVertices; ++v)
    for (int i = 0; i < 3; ++i) {
      const double c = mesh.mVertices[v][i];
      box.finite = box.finite && std::isfinite(c);
      box.low[i] = std::min(box.low[i], c);
      box.high[i] = std::max(box.high[i], c);
    }
  return box;
}

void PointBounds::Add(const Vec3& p) {
  for (int i = 0; i < 3; ++i) {
    // The first point sets both bounds, as the zeros they start from would otherwise pull the box
    // to the origin.
    low[i] = points ? std::min(low[i], p[i]) : p[i];
    high[i] = points ? std::max(high[i], p[i]) : p[i];
  }
  points = true;
}

void AddPlaced(const aiMesh& mesh, const MeshBox& box, const Affine& place, PointBounds& bounds) {
  if (!AxisAligned(place.rows)) {
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) bounds.Add(place(Point(mesh.mVertices[v])));
    return;
  }
  // The box's two opposite corners stay opposite corners.
  bounds.Add(place(box.low));
  // A mirroring placing swaps low and high, which Add sorts out per axis: x from 1 to 3 becomes -3
  // to -1.
  bounds.Add(place(box.high));
}

}  // namespace modelimport
