/*
 * Sums the areas of a mesh's polygons. ForPolygons passes over faces that cannot be measured and
 * hands a doubled area vector for each of the others to a visitor. OwnArea halves that vector's
 * length; PlacedArea first takes it through the placing's cofactors.
 */
#include "mesh_area.h"

#include <algorithm>
#include <cmath>

#include "assimp_affine.h"

namespace modelimport {

namespace {

bool FaceInMesh(const aiMesh& mesh, const aiFace& face) {
  return face.mIndices != nullptr &&
         std::all_of(face.mIndices, face.mIndices + face.mNumIndices,
                     [&](unsigned index) { return index < mesh.mNumVertices; });
}

// Twice the polygon's area, as a vector along its normal.
Vec3 AreaVector(const aiMesh& mesh, const aiFace& face) {
  const Vec3 first = Point(mesh.mVertices[face.mIndices[0]]);
  Vec3 sum{};
  // A fan of triangles from the first corner, summed with their signs so that a flat concave
  // polygon comes out right too: a unit square gives (0, 0, 1) twice.
  for (unsigned k = 1; k + 1 < face.mNumIndices; ++k) {
    const Vec3 c = Cross(Minus(Point(mesh.mVertices[face.mIndices[k]]), first),
                         Minus(Point(mesh.mVertices[face.mIndices[k + 1]]), first));
    for (int i = 0; i < 3; ++i) sum[i] += c[i];
  }
  return sum;
}

// Twice each polygon's area as a vector along its normal, in the mesh's own axes.
template <class Visit>
void ForPolygons(const aiMesh& mesh, Visit visit) {
  if (mesh.mFaces == nullptr || mesh.mVertices == nullptr) return;
  for (unsigned f = 0; f < mesh.mNumFaces; ++f)
    if (mesh.mFaces[f].mNumIndices >= 3 && FaceInMesh(mesh, mesh.mFaces[f]))
      visit(AreaVector(mesh, mesh.mFaces[f]));
}

}  // namespace

double OwnArea(const aiMesh& mesh) {
  double area = 0;
  ForPolygons(mesh, [&](const Vec3& v) { area += std::sqrt(Dot(v, v)) / 2; });
  return area;
}

double PlacedArea(const aiMesh& mesh, const Linear& place) {
  // Stretching x by 2 gives cofactors 1, 2, 2 on the diagonal, so a unit square's (0, 0, 2)
  // becomes (0, 0, 4), an area of 2.
  const Linear cofactors = Cofactors(place);
  double area = 0;
  ForPolygons(mesh, [&](const Vec3& v) {
    area += std::sqrt(Dot(cofactors[0], v) * Dot(cofactors[0], v) +
                      Dot(cofactors[1], v) * Dot(cofactors[1], v) +
                      Dot(cofactors[2], v) * Dot(cofactors[2], v)) /
            2;
  });
  return area;
}

}  // namespace modelimport
