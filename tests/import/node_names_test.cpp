// The names that the import gives nodes that their file leaves unnamed, on glTF 2 and FBX files
// of the tests' own: their first mesh's name where the file gives one, else the host's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "import/model_import.h"
#include "import_outline.h"
#include "instance_models.h"

namespace fs = std::filesystem;

using instance_models::Mesh;
using instance_models::Node;

namespace {

std::string Imported(const std::string& name, const std::string& bytes) {
  const fs::path path = fs::path(testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary) << bytes;
  minihost::Scene scene;
  std::string error;
  EXPECT_TRUE(minihost::ImportModel(path.string(), {}, scene, error)) << error;
  fs::remove(path);
  return Outline(scene);
}

TEST(NodeNames, AnUnnamedNodeIsNamedByItsMeshElseAsTheHostNamesIt) {
  // glTF names an unnamed node nodes[N] and an unnamed mesh meshes[N], and numbers the
  // primitives of a mesh of several ("Wheel-0", "Wheel-1"): none of them is a name.
  const std::vector<Mesh> meshes = {{"Leg"}, {""}, {"Wheel", {1, 1, 1}, false, 2}};
  const std::vector<Node> nodes = {
      {"", 0},  {"", 1},     {"", 2}, {"Frame", -1, {1, 1, 1}, {0, 0, 0}, {4}},
      {"", -1}, {"Seat", 0}, {"", 2}, {"Leg", 1},
  };
  EXPECT_EQ(Imported("unnamed.gltf", instance_models::Gltf(meshes, nodes, {0, 1, 2, 3, 5, 6, 7})),
            "Leg\nObject01\nWheel\nFrame [group]\n  Object02\nSeat\nWheel\nLeg\n");
  // FBX names a mesh by its geometry; an unnamed geometry by the first model that shows it,
  // which has no name here either.
  EXPECT_EQ(Imported("unnamed.fbx", instance_models::Fbx(meshes, nodes, {0, 1, 3, 5})),
            "Leg\nObject01\nFrame [group]\n  Object02\nSeat\n");
}

}  // namespace
