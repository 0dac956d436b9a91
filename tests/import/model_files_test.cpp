// Small model files written by the tests, for what real models do not show: which nodes a
// reader made up, names by id and sid, names of other scripts and names the reader cut.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "census/census_table.h"
#include "import/model_import.h"
#include "import_outline.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path WriteModel(const std::string& name, const std::string& text) {
  const fs::path path = fs::path(testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

json Node(const std::string& name, const std::vector<int>& children = {}) {
  json node = {{"name", name}};
  if (!children.empty()) node["children"] = children;
  return node;
}

// A glTF 2.0 file of nodes without meshes; `top` are the indices of the scene's nodes.
std::string Gltf(const json& nodes, const std::vector<int>& top) {
  return json{{"asset", {{"version", "2.0"}}},
              {"scene", 0},
              {"scenes", json::array({{{"nodes", top}}})},
              {"nodes", nodes}}
      .dump();
}

std::string Collada(const std::string& nodes) {
  return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <library_visual_scenes>
    <visual_scene id="workshop-scene" name="Workshop">)" +
         nodes + R"(
    </visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#workshop-scene"/></scene>
</COLLADA>
)";
}

scene::Scene Import(const fs::path& path, std::vector<std::string>* warnings = nullptr) {
  scene::Scene scene;
  std::string error;
  EXPECT_TRUE(modelimport::ImportModel(path.string(), {}, scene, error, warnings)) << error;
  return scene;
}

const std::string kLong(1100, 'n');

struct FileCase {
  const char* what;
  const char* file;
  std::string text;
  std::vector<std::string> scene;
};

const FileCase kFileCases[] = {
    {"Collada nodes by name, else id, else sid; only a node with none of them is unnamed",
     "names.dae",
     Collada(R"(
      <node id="chair-id" name="Chair01">
        <node sid="leg-sid"/>
        <node id="leg-id" sid="leg2-sid"/>
      </node>
      <node id="table-id"/>
      <node id="lamp-id" name=""/>
      <node/>
      <node id="Shelf01" name=")" +
             kLong + R"("/>
      <node><node name="Box01"/><node/></node>)"),
     {"Chair01 [group]", "  leg-sid", "  leg-id", "table-id", "lamp-id", "Object01", "Shelf01",
      "Object02 [group]", "  Box01", "  Object03"}},
    // glTF makes a file's one top-level node the library's root.
    {"one chair in glTF",
     "chair.gltf",
     Gltf({Node("Chair01", {1, 2}), Node("Leg01"), Node("Leg02")}, {0}),
     {"Chair01 [group]", "  Leg01", "  Leg02"}},
    {"two chairs in glTF, under the reader's own root",
     "chairs.gltf",
     Gltf({Node("Chair01", {1, 2}), Node("Leg01"), Node("Leg02"), Node("Chair02", {4}),
           Node("Leg03")},
          {0, 3}),
     {"Chair01 [group]", "  Leg01", "  Leg02", "Chair02 [group]", "  Leg03"}},
    {"a glTF file's one top-level node named as the reader's own root",
     "root.gltf",
     Gltf({Node("ROOT", {1}), Node("Leg01")}, {0}),
     {"ROOT [group]", "  Leg01"}},
    {"names beyond Latin-1 keep their UTF-8 bytes",
     "tables.gltf",
     Gltf({Node("Стол01"), Node("Стол02"), Node("Стул01")}, {0, 1, 2}),
     {"Стол01", "Стол02", "Стул01"}},
    {"control characters become '?'",
     "controls.gltf",
     Gltf({Node("Tab\tName"), Node("CR\rLF\n")}, {0, 1}),
     {"Tab?Name", "CR?LF?"}},
};

TEST(ModelFiles, NodesAndNamesAsTheFileMeansThem) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.what);
    const fs::path path = WriteModel(c.file, c.text);
    EXPECT_EQ(Outline(Import(path)), Lines(c.scene));
    fs::remove(path);
  }
}

TEST(ModelFiles, NamesBeyondLatin1KeepTheirBaseNames) {
  const fs::path path =
      WriteModel("tables.gltf", Gltf({Node("Стол01"), Node("Стол02"), Node("Стул01")}, {0, 1, 2}));
  const scene::Scene scene = Import(path);
  ASSERT_EQ(scene.TopLevel().size(), 3u);
  std::vector<std::string> bases;
  for (const auto& node : scene.TopLevel()) bases.push_back(BaseName(node->Name()));
  EXPECT_EQ(bases, (std::vector<std::string>{"Стол", "Стол", "Стул"}));
  fs::remove(path);
}

// Names of 1100 bytes come back cut at 1023, so that two differing only beyond that merge; each
// is told, the first few by name.
TEST(ModelFiles, NamesCutByTheReaderAreTold) {
  // 'a' and twenty two-byte characters: the quote stops before the last, which 40 bytes split.
  std::string head = "a";
  for (int i = 0; i < 20; ++i) head += "Ж";
  std::vector<json> nodes = {Node(head + kLong + "1"), Node(head + kLong + "2"),
                             Node(std::string(1022, 'k'))};
  for (char c : {'x', 'y', 'z'}) nodes.push_back(Node(std::string(1100, c)));
  const fs::path path = WriteModel("long.gltf", Gltf(nodes, {0, 1, 2, 3, 4, 5}));
  std::vector<std::string> warnings;
  const scene::Scene scene = Import(path, &warnings);
  ASSERT_EQ(scene.TopLevel().size(), 6u);
  EXPECT_EQ(scene.TopLevel()[0]->Name().size(), 1023u);
  EXPECT_EQ(scene.TopLevel()[0]->Name(), scene.TopLevel()[1]->Name());
  EXPECT_EQ(scene.TopLevel()[2]->Name(), std::string(1022, 'k'));
  std::string quoted = "a";
  for (int i = 0; i < 19; ++i) quoted += "Ж";
  const std::string cut =
      path.string() + ": a node name was cut at 1023 bytes by the model reader: ";
  EXPECT_EQ(Lines(warnings),
            Lines({cut + "\"" + quoted + "...\"", cut + "\"" + quoted + "...\"",
                   cut + "\"" + std::string(40, 'x') + "...\"",
                   path.string() + ": 2 more node names were cut at 1023 bytes by the model "
                                   "reader"}));
  // The X reader copies a long frame name past its buffer; only the buffer's 1023 bytes count.
  const fs::path frame = WriteModel(
      "frame.x", "xof 0303txt 0032\nFrame " + std::string(1100, 'F') + " {\n Frame Leg01 { }\n}\n");
  warnings.clear();
  EXPECT_EQ(Outline(Import(frame, &warnings)), std::string(1023, 'F') + " [group]\n  Leg01\n");
  EXPECT_EQ(Lines(warnings),
            Lines({frame.string() + ": a node name was cut at 1023 bytes by the model reader: \"" +
                   std::string(40, 'F') + "...\""}));
  fs::remove(frame);
  // A model without such names has nothing to tell.
  warnings.clear();
  const fs::path chair =
      WriteModel("chair.gltf", Gltf({Node("Chair01", {1}), Node(std::string(1022, 'k'))}, {0}));
  Import(chair, &warnings);
  EXPECT_TRUE(warnings.empty());
  fs::remove(path);
  fs::remove(chair);
}

}  // namespace
