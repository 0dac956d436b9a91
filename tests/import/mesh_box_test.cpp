// The box that a mesh's points fill (mesh_box.h): directly on meshes made here, and
// through ImportModel, where a point that is not finite leaves a node without sizes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <assimp/mesh.h>

#include "geometry_measured.h"
#include "import/mesh_box.h"
#include "import/model_import.h"

using geometry_measured::kColumns;
using geometry_measured::Measured;
using geometry_measured::ObjCubes;
using geometry_measured::Texts;
using geometry_measured::Write;
using modelimport::Affine;
using modelimport::ImportOptions;
using modelimport::LengthUnit;
using modelimport::Vec3;

namespace {

// A mesh of these points and no faces.
void SetPoints(aiMesh& mesh, const std::vector<aiVector3D>& points) {
  // The mesh frees this array in its destructor, so it must come from new[], and a mesh is filled
  // only once: a second call would leak the first array.
  mesh.mNumVertices = static_cast<unsigned>(points.size());
  mesh.mVertices = new aiVector3D[points.size()];
  for (std::size_t i = 0; i < points.size(); ++i) mesh.mVertices[i] = points[i];
}

TEST(MeshBox, BoundsThePointsInTheMeshsOwnAxes) {
  aiMesh mesh;
  SetPoints(mesh, {{1, 2, 3}, {-1, 5, 0}, {4, -2, 1}});
  const modelimport::MeshBox box = modelimport::BoxOf(mesh);
  EXPECT_TRUE(box.finite);
  // Each axis is bounded by itself: low x and z come from the second point, low y from the third.
  EXPECT_EQ(box.low, (Vec3{-1, -2, 0}));
  EXPECT_EQ(box.high, (Vec3{4, 5, 3}));

  const float kinds[] = {std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
  // Comparisons with NaN are false, so a running minimum or maximum can keep or lose it depending
  // on where it comes. Each odd value is therefore tried in the first, middle and last point, and
  // in y alone.
  for (const float odd : kinds) {
    SCOPED_TRACE(odd);
    for (int at = 0; at < 3; ++at) {
      aiMesh unfinite;
      SetPoints(unfinite, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
      unfinite.mVertices[at].y = odd;
      EXPECT_FALSE(modelimport::BoxOf(unfinite).finite) << "point " << at;
    }
  }
}

// The unit square turned, stretched and moved: worked by hand.
TEST(MeshBox, APlacingTakesTheBoxOrEveryPoint) {
  aiMesh square;
  SetPoints(square, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  // Sine and cosine of 45 degrees: x' = h(x - y) and y' = h(x + y) take (1, 0) to (h, h), (0, 1)
  // to (-h, h) and (1, 1) to (0, 2h), which gives the last case's bounds.
  const double h = std::sqrt(0.5);
  const struct {
    const char* what;
    Affine place;
    Vec3 low, high;
  } cases[] = {
      {"as it is", {}, {0, 0, 0}, {1, 1, 0}},
      {"stretched and moved",
       {{{{2, 0, 0}, {0, 3, 0}, {0, 0, 1}}}, {1, -1, 5}},
       {1, -1, 5},
       {3, 2, 5}},
      // Axes to axes, one of them turned round: the corners stay opposite corners.
      {"turned a quarter", {{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, {}}, {-1, 0, 0}, {0, 1, 0}},
      // Its corners (0, 0) and (1, 1) alone would give no width at all.
      {"turned an eighth", {{{{h, -h, 0}, {h, h, 0}, {0, 0, 1}}}, {}}, {-h, 0, 0}, {h, 2 * h, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modelimport::PointBounds bounds;
    modelimport::AddPlaced(square, modelimport::BoxOf(square), c.place, bounds);
    // Low and high are compared only once a point has been added; a failure here ends the whole
    // test.
    ASSERT_TRUE(bounds.points);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(bounds.low[i], c.low[i], 1e-12) << i;
      EXPECT_NEAR(bounds.high[i], c.high[i], 1e-12) << i;
    }
  }
}

TEST(MeshBox, BoundsGrowOverEveryPointAdded) {
  modelimport::PointBounds bounds;
  EXPECT_FALSE(bounds.points);
  // The first point must set both ends: bounds that started at zero would give a low x of 0 here,
  // not 5.
  bounds.Add({5, -5, 1});
  EXPECT_EQ(bounds.low, (Vec3{5, -5, 1}));
  EXPECT_EQ(bounds.high, (Vec3{5, -5, 1}));
  bounds.Add({-2, 3, 1});
  bounds.Add({0, 0, 7});
  EXPECT_EQ(bounds.low, (Vec3{-2, -5, 1}));
  EXPECT_EQ(bounds.high, (Vec3{5, 3, 7}));
}

TEST(GeometryProperties, ANodeWithACoordinateThatIsNotFiniteHasNoSizesInAnyOrder) {
  // Corners 0, 7 and 3 put the odd coordinate first, last and in between among the eight. Fine01
  // shows that bad nodes leave others in the same file measured.
  const std::string file = Write("unfinite.obj", ObjCubes({{"Fine01", {}},
                                                           {"InfFirst01", {{0, "inf 0 0"}}},
                                                           {"NanLast01", {{7, "1 1 nan"}}},
                                                           {"InfMiddle01", {{3, "1 -inf 0"}}}}));
  ImportOptions options;
  // With the file and the results both in metres no factor enters, so the cube measures 1.
  options.fileUnits = LengthUnit::kMetre;
  options.units = LengthUnit::kMetre;
  std::vector<std::string> warnings;
  // Six empty texts: area and volume go missing along with the sizes.
  const Texts none(kColumns.size());
  EXPECT_EQ(Measured(file, options, &warnings),
            (std::map<std::string, Texts>{{"Fine01", {"1", "1", "1", "1 x 1 x 1", "6", "1"}},
                                          {"InfFirst01", none},
                                          {"NanLast01", none},
                                          {"InfMiddle01", none}}));
  const std::string why =
      "\": no sizes: a point of its geometry has a coordinate that is not a finite number";
  // The import above filled these in file order, one for each unfinite node and none for Fine01.
  EXPECT_EQ(warnings, (std::vector<std::string>{file + ": node \"InfFirst01" + why,
                                                file + ": node \"NanLast01" + why,
                                                file + ": node \"InfMiddle01" + why}));
}

}  // namespace
