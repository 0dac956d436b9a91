// The names that the import gives nodes that their file leaves unnamed, on glTF 2 and FBX files
// of the tests' own: their first mesh's name where the file gives one, else the host's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "box_models.h"
#include "import/model_import.h"
#include "import_outline.h"

namespace fs = std::filesystem;

using box_models::Box;
using box_models::Model;

namespace {

std::string Imported(const std::string& name, const std::string& bytes) {
  const fs::path path = fs::path(testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary) << bytes;
  scene::Scene scene;
  std::string error;
  EXPECT_TRUE(modelimport::ImportModel(path.string(), {}, scene, error)) << error;
  fs::remove(path);
  return Outline(scene);
}

TEST(NodeNames, AnUnnamedNodeIsNamedByItsMeshElseAsTheHostNamesIt) {
  // glTF names an unnamed node nodes[N] and an unnamed mesh meshes[N], and numbers the
  // primitives of a mesh of several ("Wheel-0", "Wheel-1"): none of them is a name. FBX names
  // a mesh by its geometry, an unnamed geometry by the first model that shows it, which has
  // no name here either.
  Model model;
  model.boxes = {Box{"Leg", {1, 1, 1}, ""}, Box{"", {1, 1, 1}, ""},
                 Box{"Wheel", {1, 1, 1}, "", false, 2}};
  model.nodes = {{"", -1, 0}, {"", -1, 1},     {"", -1, 2}, {"Frame", -1, -1},
                 {"", 3, -1}, {"Seat", -1, 0}, {"", -1, 2}, {"Leg", -1, 1}};
  const std::string outline = "Leg\nObject01\nWheel\nFrame [group]\n  Object02\nSeat\nWheel\nLeg\n";
  EXPECT_EQ(Imported("unnamed.gltf", box_models::Gltf(model)), outline);
  EXPECT_EQ(Imported("unnamed.fbx", box_models::Fbx(model, 1)), outline);
}

// Only what the reader can make up is taken for no name: glTF's nodes[N] has N as written
// without sign or leading zero, so names of the file that only look like it stay names.
TEST(NodeNames, NamesThatOnlyLookMadeUpAreTheFilesOwn) {
  Model model;
  model.boxes = {Box{"Leg", {1, 1, 1}, ""}};
  model.nodes = {{"nodes[07]", -1, 0}, {"nodes[00]", -1, 0}, {"nodes[+1]", -1, 0},
                 {"nodes[0]", -1, 0},  {"nodes[10]", -1, 0}, {"Nodes[1]", -1, 0}};
  EXPECT_EQ(Imported("lookalike.gltf", box_models::Gltf(model)),
            "nodes[07]\nnodes[00]\nnodes[+1]\nLeg\nLeg\nNodes[1]\n");
}

}  // namespace
