// What a model's numbers are in (model_unit.h), through ImportModel and its reader process:
// each format's own unit, the file units where a format names none, the units asked for,
// and a unit of the file that is no length.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "box_models.h"
#include "geometry_measured.h"
#include "import/length_units.h"
#include "import/model_import.h"

using box_models::Model;
using geometry_measured::Measured;
using geometry_measured::Texts;
using geometry_measured::Write;
using modelimport::ImportOptions;
using modelimport::LengthUnit;

namespace {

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

// The unit a file declares wins, and fileUnits counts for the OBJ rows alone. The other rows pass
// a fileUnits that would show if it were taken: the glTF board is 0.8 long in metres, which read
// as inches would give 20.32 mm instead of 800.
TEST(GeometryProperties, UnitsAreThoseAskedForAndTheFilesWhereItNamesNone) {
  // These numbers are millimetres. Scaled by 0.001 the 800 becomes 0.8 for a file in metres, by
  // 0.1 it becomes 80 for one in centimetres. Fbx gets the board unscaled and 0.1 as its unit,
  // since FBX counts centimetres per unit.
  Model board;
  board.boxes = {{"Board", {800, 300, 18}, "", false}};
  board.nodes = {{"Board01", -1, 0, {5000, 0, 0}, 'z', 0, {1, 1, 1}}};
  const struct {
    const char* file;
    std::string bytes;
    LengthUnit fileUnits;
    LengthUnit units;
    // Three sides, the same joined, then surface area and volume, so a wrong factor shows plain,
    // squared and cubed. For 800 x 300 x 18 the area is 2 * (240000 + 14400 + 5400) = 519600; in
    // centimetres it shrinks by 100 to 5196, the volume by 1000 to 4320.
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
    // Several rows share a file name, such as the three for board.fbx, so the trace needs the unit
    // asked for to tell them apart.
    SCOPED_TRACE(std::string(c.file) + " in " + std::string(modelimport::LengthUnitName(c.units)));
    ImportOptions options;
    options.fileUnits = c.fileUnits;
    options.units = c.units;
    // Comparing the whole map also fails on an extra node or a lost name.
    EXPECT_EQ(Measured(Write(c.file, c.bytes), options),
              (std::map<std::string, Texts>{{"Board01", c.texts}}));
  }
}

// A declared unit of zero, below zero, NaN or infinity must not reach the sizes, yet the import
// goes on. Were the inch kept, 10 would come out as 0.254 m; with the unit dropped, Collada's 10
// is 10 m and FBX's 10 is 10 cm, or 0.1 m.
TEST(GeometryProperties, AUnitOfTheFileThatIsNoLengthFallsBackToTheFormatsOwnAndIsSaid) {
  const std::string meter = "meter=\"0.0254\"";
  // Edits a fresh copy for each call. The search text must match the attribute in kColladaInches
  // exactly: otherwise find gives npos and replace throws std::out_of_range.
  auto collada = [&](const std::string& unit) {
    std::string text = kColladaInches;
    return text.replace(text.find(meter), meter.size(), "meter=\"" + unit + "\"");
  };
  Model board;
  board.boxes = {{"Board", {10, 4, 1}, "", false}};
  board.nodes = {{"Board01", -1, 0, {0, 0, 0}, 'z', 0, {1, 1, 1}}};
  const Texts metres = {"10", "4", "1", "10 x 4 x 1", "108", "40"};
  // The area of 108 square centimetres is divided by 10000, the volume of 40 cubic centimetres by
  // 1000000. The last text also pins plain decimals: 0.00004, not 4e-05.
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
    // Measured fills the warnings, so it has to run first. Exactly one note may come, which also
    // rules out telling it twice.
    EXPECT_EQ(warnings, std::vector<std::string>{file + c.note});
  }
}

}  // namespace
