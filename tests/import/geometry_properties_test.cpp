// The properties computed from the nodes' geometry, through ImportModel and its reader
// process: sizes in each node's own axes scaled as it stands in the scene, an assembly's
// overall size, area and the volume of closed meshes, the units of each format and the
// units asked for, and how the measures are written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "attrib/attrib_store.h"
#include "box_models.h"
#include "import/geometry_properties.h"
#include "import/measure_text.h"
#include "import/model_import.h"
#include "import/property_list.h"
#include "property_models.h"

namespace fs = std::filesystem;

using box_models::Box;
using box_models::Model;
using box_models::Node;
using minihost::ImportOptions;
using minihost::LengthUnit;
using minihost::Scene;
using minihost::SceneNode;
using Texts = std::vector<std::optional<std::string>>;

namespace {

std::string Write(const std::string& name, const std::string& bytes) {
  const fs::path path = fs::path(testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

const std::vector<std::string> kColumns = {"Length", "Width", "Thickness",
                                           "Size",   "Area",  "Volume"};

// Each node's texts for kColumns, by node name; what the import tells the user goes to
// `warnings` where it is given.
std::map<std::string, Texts> Measured(const std::string& file, ImportOptions options = {},
                                      std::vector<std::string>* warnings = nullptr) {
  for (const std::string& column : kColumns)
    options.attributes.push_back(
        {column, static_cast<std::int32_t>(options.attributes.size() + 1)});
  Scene scene;
  std::string error;
  std::map<std::string, Texts> texts;
  EXPECT_TRUE(minihost::ImportModel(file, options, scene, error, warnings)) << error;
  scene.ForEach([&](SceneNode& node, int) {
    Texts& row = texts[node.Name()];
    for (std::size_t i = 0; i < kColumns.size(); ++i)
      row.push_back(GetAttribText(&node, static_cast<std::int32_t>(i + 1)));
  });
  return texts;
}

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

// A board of 10 x 4 x 1 inches, Z up, in a Collada file whose unit is the inch.
const char kColladaInches[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="inch" meter="0.0254"/><up_axis>Z_UP</up_axis></asset>
  <library_geometries><geometry id="board" name="board"><mesh>
    <source id="p">
      <float_array id="pa" count="24">0 0 0 10 0 0 0 4 0 10 4 0 0 0 1 10 0 1 0 4 1 10 4 1</float_array>
      <technique_common><accessor source="#pa" count="8" stride="3"><param name="X" type="float"/>
        <param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common>
    </source>
    <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
    <polylist count="6"><input semantic="VERTEX" source="#v" offset="0"/>
      <vcount>4 4 4 4 4 4</vcount><p>0 4 6 2 1 3 7 5 0 1 5 4 2 6 7 3 0 2 3 1 4 5 7 6</p></polylist>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="s">
    <node id="Board01" name="Board01"><instance_geometry url="#board"/></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#s"/></scene>
</COLLADA>
)";

TEST(GeometryProperties, UnitsAreThoseAskedForAndTheFilesWhereItNamesNone) {
  Model board;
  board.boxes = {{"Board", {800, 300, 18}, "", false}};
  board.nodes = {{"Board01", -1, 0, {5000, 0, 0}, 'z', 0, {1, 1, 1}}};
  const struct {
    const char* file;
    std::string bytes;
    LengthUnit fileUnits;
    LengthUnit units;
    Texts texts;
  } cases[] = {
      {"board.gltf",
       box_models::Gltf(box_models::Scaled(board, 0.001)),
       LengthUnit::kInch,
       LengthUnit::kMillimetre,
       {"800", "300", "18", "800 x 300 x 18", "519600", "4320000"}},
      // OBJ names no unit: its numbers are in the file units.
      {"board-cm.obj",
       box_models::Obj(box_models::Scaled(board, 0.1)),
       LengthUnit::kCentimetre,
       LengthUnit::kMillimetre,
       {"800", "300", "18", "800 x 300 x 18", "519600", "4320000"}},
      {"board-mm.obj",
       box_models::Obj(board),
       LengthUnit::kMillimetre,
       LengthUnit::kMillimetre,
       {"800", "300", "18", "800 x 300 x 18", "519600", "4320000"}},
      {"board-m.obj",
       box_models::Obj(box_models::Scaled(board, 0.001)),
       LengthUnit::kMetre,
       LengthUnit::kMillimetre,
       {"800", "300", "18", "800 x 300 x 18", "519600", "4320000"}},
      {"board.fbx",
       box_models::Fbx(board, 0.1),
       LengthUnit::kFoot,
       LengthUnit::kCentimetre,
       {"80", "30", "1.8", "80 x 30 x 1.8", "5196", "4320"}},
      {"board.fbx",
       box_models::Fbx(board, 0.1),
       LengthUnit::kFoot,
       LengthUnit::kMetre,
       {"0.8", "0.3", "0.018", "0.8 x 0.3 x 0.018", "0.5196", "0.00432"}},
      {"board.fbx",
       box_models::Fbx(board, 0.1),
       LengthUnit::kFoot,
       LengthUnit::kInch,
       {"31.4961", "11.811", "0.708661", "31.4961 x 11.811 x 0.708661", "805.382", "263.623"}},
      // The Collada reader has scaled the scene to metres itself: the file units, which
      // would give sizes a thousand times too small, are not taken.
      {"board.dae",
       kColladaInches,
       LengthUnit::kMillimetre,
       LengthUnit::kMillimetre,
       {"254", "101.6", "25.4", "254 x 101.6 x 25.4", "69677.3", "655483"}},
      {"board.dae",
       kColladaInches,
       LengthUnit::kFoot,
       LengthUnit::kInch,
       {"10", "4", "1", "10 x 4 x 1", "108", "40"}},
      {"board-mm.obj",
       box_models::Obj(board),
       LengthUnit::kMillimetre,
       LengthUnit::kFoot,
       {"2.62467", "0.984252", "0.0590551", "2.62467 x 0.984252 x 0.0590551", "5.59293",
        "0.152559"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " in " + std::string(minihost::LengthUnitName(c.units)));
    ImportOptions options;
    options.fileUnits = c.fileUnits;
    options.units = c.units;
    EXPECT_EQ(Measured(Write(c.file, c.bytes), options),
              (std::map<std::string, Texts>{{"Board01", c.texts}}));
  }
}

TEST(GeometryProperties, AUnitOfTheFileThatIsNoLengthFallsBackToTheFormatsOwnAndIsSaid) {
  const std::string meter = "meter=\"0.0254\"";
  auto collada = [&](const std::string& unit) {
    std::string text = kColladaInches;
    return text.replace(text.find(meter), meter.size(), "meter=\"" + unit + "\"");
  };
  Model board;
  board.boxes = {{"Board", {10, 4, 1}, "", false}};
  board.nodes = {{"Board01", -1, 0, {0, 0, 0}, 'z', 0, {1, 1, 1}}};
  const Texts metres = {"10", "4", "1", "10 x 4 x 1", "108", "40"};
  const Texts centimetres = {"0.1", "0.04", "0.01", "0.1 x 0.04 x 0.01", "0.0108", "0.00004"};
  const std::string colladaNote =
      ": its unit (<unit meter>) is no positive length: its sizes are taken in metres, "
      "Collada's own unit";
  const struct {
    const char* file;
    std::string bytes;
    Texts texts;
    std::string note;  // after the file's path
  } cases[] = {
      {"zero.dae", collada("0"), metres, colladaNote},
      {"negative.dae", collada("-0.0254"), metres, colladaNote},
      {"nan.dae", collada("nan"), metres, colladaNote},
      {"inf.dae", collada("inf"), metres, colladaNote},
      {"negative.fbx", box_models::Fbx(board, -1), centimetres,
       ": its UnitScaleFactor is no positive length: its sizes are taken in centimetres, "
       "FBX's own unit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ImportOptions options;
    options.units = LengthUnit::kMetre;
    std::vector<std::string> warnings;
    const std::string file = Write(c.file, c.bytes);
    EXPECT_EQ(Measured(file, options, &warnings),
              (std::map<std::string, Texts>{{"Board01", c.texts}}));
    EXPECT_EQ(warnings, std::vector<std::string>{file + c.note});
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

// OBJ objects of a cube of 1 metre, each corner's coordinates replaced where `corners`
// names it ("inf", "nan" as the OBJ reader takes them).
std::string ObjCubes(const std::vector<std::pair<std::string, std::map<int, std::string>>>& cubes) {
  std::string out;
  int base = 1;
  for (const auto& [name, corners] : cubes) {
    out += "o " + name + "\n";
    for (int i = 0; i < 8; ++i) {
      const auto replaced = corners.find(i);
      out += "v " +
             (replaced != corners.end() ? replaced->second
                                        : std::string(i & 1 ? "1" : "0") + " " +
                                              (i & 2 ? "1" : "0") + " " + (i & 4 ? "1" : "0")) +
             "\n";
    }
    for (const auto& face : box_models::Faces(Box{}))
      out += "f " + std::to_string(base + face[0]) + " " + std::to_string(base + face[1]) + " " +
             std::to_string(base + face[2]) + " " + std::to_string(base + face[3]) + "\n";
    base += 8;
  }
  return out;
}

TEST(GeometryProperties, ANodeWithACoordinateThatIsNotFiniteHasNoSizesInAnyOrder) {
  const std::string file = Write("unfinite.obj", ObjCubes({{"Fine01", {}},
                                                           {"InfFirst01", {{0, "inf 0 0"}}},
                                                           {"NanLast01", {{7, "1 1 nan"}}},
                                                           {"InfMiddle01", {{3, "1 -inf 0"}}}}));
  ImportOptions options;
  options.fileUnits = LengthUnit::kMetre;
  options.units = LengthUnit::kMetre;
  std::vector<std::string> warnings;
  const Texts none(kColumns.size());
  EXPECT_EQ(Measured(file, options, &warnings),
            (std::map<std::string, Texts>{{"Fine01", {"1", "1", "1", "1 x 1 x 1", "6", "1"}},
                                          {"InfFirst01", none},
                                          {"NanLast01", none},
                                          {"InfMiddle01", none}}));
  const std::string why =
      "\": no sizes: a point of its geometry has a coordinate that is not a finite number";
  EXPECT_EQ(warnings, (std::vector<std::string>{file + ": node \"InfFirst01" + why,
                                                file + ": node \"NanLast01" + why,
                                                file + ": node \"InfMiddle01" + why}));
}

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
  for (const auto& c : cases) EXPECT_EQ(minihost::MeasureText(c.value), c.text) << c.value;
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
  Scene scene;
  std::string error;
  ASSERT_TRUE(minihost::ImportModel(Write("listed.gltf", box_models::Gltf(Workshop())), options,
                                    scene, error))
      << error;
  std::map<std::string, std::vector<minihost::NodeProperty>> listed;
  scene.ForEach([&](SceneNode& node, int) {
    for (const minihost::NodeProperty& p : minihost::ListedProperties(node))
      if (p.source == minihost::PropertySource::kGeometry) listed[node.Name()].push_back(p);
  });
  auto names = [&](const std::string& node) {
    std::string text;
    for (const minihost::NodeProperty& p : listed[node]) text += p.name + ":" + p.type + " ";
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
