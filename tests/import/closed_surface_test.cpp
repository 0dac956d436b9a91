// Whether a node's meshes enclose a volume (closed_surface.h), through ImportModel and its
// reader process: meshes welded across a split by material, and edges run once each way.

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "geometry_measured.h"
#include "import/model_import.h"

using geometry_measured::Measured;
using geometry_measured::ObjCubes;
using geometry_measured::Texts;
using geometry_measured::Write;
using modelimport::ImportOptions;
using modelimport::LengthUnit;

namespace {

TEST(GeometryProperties, AModelSplitByMaterialKeepsItsVolume) {
  // One cube, three faces of oak and three of pine: the reader makes two meshes of it, each
  // an open shell, whose corners weld only across the two.
  std::string split = ObjCubes({{"Split01", {}}});
  const std::size_t faces = split.find("f ");
  split.insert(split.find("f ", split.find("f ", split.find("f ", faces) + 1) + 1),
               "usemtl pine\n");
  split.insert(faces, "usemtl oak\n");
  ImportOptions options;
  options.fileUnits = LengthUnit::kMetre;
  options.units = LengthUnit::kMetre;
  EXPECT_EQ(Measured(Write("split.obj", split), options),
            (std::map<std::string, Texts>{{"Split01", {"1", "1", "1", "1 x 1 x 1", "6", "1"}}}));
}

// A cube encloses its volume only where each edge is run once each way: a face turned the
// other way runs three edges twice in one direction, a face given twice runs four edges
// three times, and two cubes that share a face's edges are no longer one surface each.
TEST(GeometryProperties, AVolumeIsEnclosedOnlyWhereEachEdgeIsRunOnceEachWay) {
  const std::string cube = ObjCubes({{"Cube01", {}}});
  const std::size_t lastFace = cube.rfind("f ");
  std::string face = cube.substr(lastFace + 2);
  face.pop_back();
  std::istringstream corners(face);
  std::vector<std::string> ring{std::istream_iterator<std::string>(corners), {}};
  const std::string reversed =
      "f " + ring[3] + " " + ring[2] + " " + ring[1] + " " + ring[0] + "\n";
  const struct {
    const char* what;
    std::string obj;
    std::optional<std::string> volume;
  } cases[] = {
      {"whole", cube, "1"},
      {"a face turned", cube.substr(0, lastFace) + reversed, std::nullopt},
      {"a face twice", cube + "f " + face + "\n", std::nullopt},
      {"a face missing", cube.substr(0, lastFace), std::nullopt},
  };
  ImportOptions options;
  options.fileUnits = LengthUnit::kMetre;
  options.units = LengthUnit::kMetre;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto measured = Measured(Write("winding.obj", c.obj), options);
    ASSERT_EQ(measured.count("Cube01"), 1u);
    EXPECT_EQ(measured.at("Cube01").back(), c.volume);
  }
}

}  // namespace
