// The area of a mesh's polygons (mesh_area.h), on meshes made here: in the mesh's own
// axes and as a placing takes them, each worked by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <assimp/mesh.h>

#include "import/mesh_area.h"

using modelimport::Linear;

namespace {

// A 2 x 3 rectangle in the xy plane as one quad, a unit square in the xz plane as two
// triangles, and faces that give no area: two corners, and a corner that is no point.
void MakePanels(aiMesh& mesh) {
  const std::vector<aiVector3D> points = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0},
                                          {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  mesh.mNumVertices = static_cast<unsigned>(points.size());
  mesh.mVertices = new aiVector3D[points.size()];
  for (std::size_t i = 0; i < points.size(); ++i) mesh.mVertices[i] = points[i];
  const std::vector<std::vector<unsigned>> faces = {
      {0, 1, 2, 3}, {4, 5, 6}, {4, 6, 7}, {0, 1}, {0, 1, 8}};
  mesh.mNumFaces = static_cast<unsigned>(faces.size());
  mesh.mFaces = new aiFace[faces.size()];
  for (std::size_t f = 0; f < faces.size(); ++f) {
    mesh.mFaces[f].mNumIndices = static_cast<unsigned>(faces[f].size());
    mesh.mFaces[f].mIndices = new unsigned[faces[f].size()];
    for (std::size_t k = 0; k < faces[f].size(); ++k) mesh.mFaces[f].mIndices[k] = faces[f][k];
  }
}

TEST(MeshArea, OwnAreaIsThePolygonsAreaInTheMeshsAxes) {
  aiMesh mesh;
  MakePanels(mesh);
  EXPECT_DOUBLE_EQ(modelimport::OwnArea(mesh), 6 + 1);
  aiMesh pointsOnly;
  pointsOnly.mNumVertices = 1;
  pointsOnly.mVertices = new aiVector3D[1];
  EXPECT_EQ(modelimport::OwnArea(pointsOnly), 0);
}

// Each polygon is taken as the map takes its plane: the xy rectangle by the xy block's
// determinant, the xz square by the xz block's.
TEST(MeshArea, APlacingTakesEachPolygonAsItTakesItsPlane) {
  aiMesh mesh;
  MakePanels(mesh);
  const struct {
    const char* what;
    Linear place;
    double area;
  } cases[] = {
      {"as it is", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 6 + 1},
      {"stretched 2, 1, 5", {{{2, 0, 0}, {0, 1, 0}, {0, 0, 5}}}, 6 * 2 + 1 * 10},
      // x' = x + y: the rectangle keeps its area; the square is untouched.
      {"sheared", {{{1, 1, 0}, {0, 1, 0}, {0, 0, 1}}}, 6 + 1},
      // z' = z + x: the rectangle tilts, its side along x now √2 times as long; the square
      // keeps its area.
      {"sheared in z", {{{1, 0, 0}, {0, 1, 0}, {1, 0, 1}}}, 6 * std::sqrt(2.0) + 1},
      // Flattened along z: the square becomes a line.
      {"flattened", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}}, 6},
      // An area has no sign.
      {"mirrored", {{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 6 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(modelimport::PlacedArea(mesh, c.place), c.area, 1e-12);
  }
}

}  // namespace
