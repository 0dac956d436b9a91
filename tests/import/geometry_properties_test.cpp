// The properties computed from the nodes' geometry, through ImportModel and its reader
// process: sizes in each node's own axes scaled as it stands in the scene, an assembly's
// overall size, area and volume, a sheared part, and how the measures are written and
// listed. The units, the box and the area and closedness have tests of their own
// (model_unit_test, mesh_box_test, mesh_area_test, closed_surface_test).

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "box_models.h"
#include "geometry_measured.h"
#include "import/measure_text.h"
#include "import/model_import.h"
#include "import/property_list.h"
#include "property_models.h"

using box_models::Model;
using box_models::Node;
using geometry_measured::Measured;
using geometry_measured::Texts;
using geometry_measured::Write;
using modelimport::ImportOptions;
using modelimport::LengthUnit;
using scene::Scene;
using scene::SceneNode;

namespace {

// A board of 800 x 300 x 18 millimetres placed in many ways, a cube, an open box, and two
// assemblies.
Model Workshop() {
  Model m;
  m.boxes = {{"Board", {800, 300, 18}, "oak", false},
             {"Cube", {100, 100, 100}, "", false},
             {"Open", {100, 100, 100}, "", true}};
  auto board = [&](const std::string& name, int parent = -1) {
    Node n;
    n.name = name;
    n.parent = parent;
    n.box = 0;
    return n;
  };
  m.nodes.push_back(board("Plain01"));
  Node turned = board("Turned01");
  turned.translation = {100, 200, 300};
  turned.degrees = 30;
  m.nodes.push_back(turned);
  Node tilted = board("Tilted01");
  tilted.axis = 'x';
  tilted.degrees = 45;
  m.nodes.push_back(tilted);
  Node stretched = board("Long01");
  stretched.scale = {2, 1, 1};
  m.nodes.push_back(stretched);
  // Scaled along its own y, then turned: the scale stays on its own axis.
  Node squat = board("Squat01");
  squat.axis = 'y';
  squat.degrees = 90;
  squat.scale = {1, 0.5, 1};
  m.nodes.push_back(squat);
  // An assembly turned and at twice the size, a board nested one level deeper and turned.
  Node pair;
  pair.name = "Pair01";
  pair.axis = 'z';
  pair.degrees = 30;
  pair.scale = {2, 2, 2};
  m.nodes.push_back(pair);
  const int pairAt = static_cast<int>(m.nodes.size()) - 1;
  m.nodes.push_back(board("Leaf01", pairAt));
  Node second = board("Leaf02", pairAt);
  second.translation = {0, 0, 100};
  m.nodes.push_back(second);
  Node inner;
  inner.name = "Inner01";
  inner.parent = pairAt;
  inner.translation = {0, 0, 200};
  m.nodes.push_back(inner);
  Node crossed = board("Leaf03", static_cast<int>(m.nodes.size()) - 1);
  crossed.degrees = 90;
  m.nodes.push_back(crossed);
  Node crate;
  crate.name = "Crate01";
  m.nodes.push_back(crate);
  const int crateAt = static_cast<int>(m.nodes.size()) - 1;
  Node cube;
  cube.name = "Cube01";
  cube.box = 1;
  m.nodes.push_back(cube);
  Node open;
  open.name = "Open01";
  open.box = 2;
  m.nodes.push_back(open);
  Node inCrate = cube;
  inCrate.name = "Cube02";
  inCrate.parent = crateAt;
  m.nodes.push_back(inCrate);
  Node openInCrate = open;
  openInCrate.name = "Open02";
  openInCrate.parent = crateAt;
  openInCrate.translation = {0, 0, 300};
  m.nodes.push_back(openInCrate);
  Node empty;
  empty.name = "Empty01";
  m.nodes.push_back(empty);
  return m;
}

const std::map<std::string, Texts> kWorkshop = {
    {"Plain01", {"800", "300", "18", "800 x 300 x 18", "519600", "4320000"}},
    {"Turned01", {"800", "300", "18", "800 x 300 x 18", "519600", "4320000"}},
    {"Tilted01", {"800", "300", "18", "800 x 300 x 18", "519600", "4320000"}},
    {"Long01", {"1600", "300", "18", "1600 x 300 x 18", "1028400", "8640000"}},
    {"Squat01", {"800", "150", "18", "800 x 150 x 18", "274200", "2160000"}},
    {"Pair01", {"1600", "1600", "436", "1600 x 1600 x 436", "6235200", "103680000"}},
    {"Leaf01", {"1600", "600", "36", "1600 x 600 x 36", "2078400", "34560000"}},
    {"Leaf02", {"1600", "600", "36", "1600 x 600 x 36", "2078400", "34560000"}},
    {"Inner01", {"1600", "600", "36", "1600 x 600 x 36", "2078400", "34560000"}},
    {"Leaf03", {"1600", "600", "36", "1600 x 600 x 36", "2078400", "34560000"}},
    // The open box encloses nothing, and so neither does an assembly that holds it.
    {"Crate01", {"400", "100", "100", "400 x 100 x 100", "110000", std::nullopt}},
    {"Cube01", {"100", "100", "100", "100 x 100 x 100", "60000", "1000000"}},
    {"Open01", {"100", "100", "100", "100 x 100 x 100", "50000", std::nullopt}},
    {"Cube02", {"100", "100", "100", "100 x 100 x 100", "60000", "1000000"}},
    {"Open02", {"100", "100", "100", "100 x 100 x 100", "50000", std::nullopt}},
    {"Empty01",
     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
};

TEST(GeometryProperties, SizesAreTakenInEachNodesOwnAxesAsTheSceneScalesThem) {
  const Model workshop = Workshop();
  // One model in each format's unit: glTF in metres, FBX in millimetres, centimetres (its
  // default, where the file names none) and metres.
  const struct {
    std::string file;
    std::string bytes;
  } files[] = {
      {"workshop.gltf", box_models::Gltf(box_models::Scaled(workshop, 0.001))},
      {"workshop-mm.fbx", box_models::Fbx(workshop, 0.1)},
      {"workshop-cm.fbx", box_models::Fbx(box_models::Scaled(workshop, 0.1), 0)},
      {"workshop-m.fbx", box_models::Fbx(box_models::Scaled(workshop, 0.001), 100)},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    EXPECT_EQ(Measured(Write(f.file, f.bytes)), kWorkshop);
  }
}

TEST(GeometryProperties, AShearedPartIsMeasuredWithTheRotationOfItsPlacingTakenOut) {
  Model m;
  m.boxes = {{"Cube", {1, 1, 1}, "", false}};
  Node tall;
  tall.name = "Tall01";
  tall.scale = {1, 2, 1};
  Node turned;
  turned.name = "Turned01";
  turned.parent = 0;
  turned.box = 0;
  turned.degrees = 45;
  // x' = x + y.
  Node sheared;
  sheared.name = "Sheared01";
  sheared.box = 0;
  sheared.matrix = {1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Node mirrored;
  mirrored.name = "Mirrored01";
  mirrored.box = 0;
  mirrored.scale = {1, -2, 1};
  m.nodes = {tall, turned, sheared, mirrored};
  ImportOptions options;
  options.units = LengthUnit::kMetre;
  // Worked by hand. The turned cube in the tall group is a prism on a rhombus of diagonals
  // √2 and 2√2 (area 2, sides √2.5): area 2 * 2 + 4 * √2.5, volume 2, part and assembly
  // alike. The part's stretch is S = R(-45°) diag(1, 2, 1) R(45°), which takes the cube's
  // corners (±½, ±½) to (±½, ∓½) and (±1, ±1): 2 x 2 x 1; the assembly's own axes are the
  // group's, along the rhombus's diagonals. The sheared cube: faces 1, 1 and √2 twice each;
  // its stretch is sqrt(MᵀM) = [[2, 1], [1, 3]] / √5 in x and y, which takes (½, ½) to
  // (3, 4) / (2√5) and (½, -½) to (1, -2) / (2√5): 4/√5 x 3/√5 x 1.
  EXPECT_EQ(Measured(Write("sheared.gltf", box_models::Gltf(m)), options),
            (std::map<std::string, Texts>{
                {"Tall01", {"2.82843", "1.41421", "1", "2.82843 x 1.41421 x 1", "10.3246", "2"}},
                {"Turned01", {"2", "2", "1", "2 x 2 x 1", "10.3246", "2"}},
                {"Sheared01", {"1.78885", "1.34164", "1", "1.78885 x 1.34164 x 1", "6.82843", "1"}},
                {"Mirrored01", {"2", "1", "1", "2 x 1 x 1", "10", "2"}},
            }));
}

TEST(GeometryProperties, MeasuresAreWrittenInSixDigitsAndExponentsOnlyBeyondPlainOnes) {
  const struct {
    double value;
    std::optional<std::string> text;
  } cases[] = {
      {800, "800"},
      {18.5, "18.5"},
      {0.018, "0.018"},
      {70.86614173, "70.8661"},
      {1155600, "1155600"},
      {1234567.8, "1234570"},
      {999999.7, "1000000"},
      {763.99999857, "764"},
      {0.000012345678, "0.0000123457"},
      {123456789012345, "123457000000000"},
      {999999999999999, "1e+15"},
      {3e20, "3e+20"},
      {-4.5e300, "-4.5e+300"},
      {std::numeric_limits<double>::max(), "1.79769e+308"},
      {0.000000001, "0.000000001"},
      {-1.5e-10, "-1.5e-10"},
      {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
      {0, "0"},
      {-0.0, "0"},
      {-2.5, "-2.5"},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(modelimport::MeasureText(c.value), c.text) << c.value;
}

TEST(GeometryProperties, AFilesOwnPropertyOfTheNameGoesFirst) {
  const std::string file =
      Write("own.gltf", property_models::Gltf({{"Panel01", "{\"Length\":\"cut to fit\"}", "oak"},
                                               {"Panel02", "", "oak"}}));
  // The one-triangle panels: 1 x 1 metre and flat, half a square metre, enclosing nothing.
  EXPECT_EQ(Measured(file),
            (std::map<std::string, Texts>{
                {"Panel01", {"cut to fit", "1000", "0", "1000 x 1000 x 0", "500000", std::nullopt}},
                {"Panel02", {"1000", "1000", "0", "1000 x 1000 x 0", "500000", std::nullopt}}}));
}

TEST(GeometryProperties, TheListingNamesThemAsGeometry) {
  ImportOptions options;
  options.listProperties = true;
  scene::Scene scene;
  std::string error;
  ASSERT_TRUE(modelimport::ImportModel(Write("listed.gltf", box_models::Gltf(Workshop())), options,
                                       scene, error))
      << error;
  std::map<std::string, std::vector<modelimport::NodeProperty>> listed;
  scene.ForEach([&](scene::SceneNode& node, int) {
    for (const modelimport::NodeProperty& p : modelimport::ListedProperties(node))
      if (p.source == modelimport::PropertySource::kGeometry) listed[node.Name()].push_back(p);
  });
  auto names = [&](const std::string& node) {
    std::string text;
    for (const modelimport::NodeProperty& p : listed[node]) text += p.name + ":" + p.type + " ";
    return text;
  };
  EXPECT_EQ(names("Plain01"),
            "length:float width:float thickness:float size:string area:float volume:float "
            "shape:string ");
  EXPECT_EQ(listed["Plain01"][3].text, "800000 x 300000 x 18000");
  EXPECT_EQ(names("Open01"),
            "length:float width:float thickness:float size:string area:float shape:string ");
  EXPECT_EQ(listed.count("Empty01"), 0u);
}

}  // namespace
