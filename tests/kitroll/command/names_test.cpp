// kitroll census with the names that modelling programs give copies and instances, in glTF 2
// and FBX files of the tests' own: copy numbers merged by --loose-names and kept apart by
// default, instances of one mesh merged by --name-by mesh, and the `mesh` and `shape`
// properties that tell instances of one geometry from others.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "instance_models.h"
#include "run_kitroll.h"

using instance_models::Mesh;
using instance_models::Node;
using kitroll_test::RunKitroll;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;

namespace {

// Each name a top-level node of its own, with the one mesh.
std::vector<Node> Named(const std::vector<std::string>& names, std::vector<int>& top) {
  std::vector<Node> nodes;
  for (const std::string& name : names) {
    top.push_back(static_cast<int>(nodes.size()));
    nodes.push_back({name, 0});
  }
  return nodes;
}

TEST(KitrollNames, LooseNamesMergeCopyNumbersAndKeepTheRest) {
  std::vector<int> top;
  const std::vector<Node> nodes =
      Named({"Bone", "Bone.001", "Bone.002", "Screw_001", "Screw_002", "Leg-1", "Leg 2", "Nut (2)",
             "Nut (3)", "Part#4", "Part#5", "A.001", "A12", "Nut (a)", "Bolt.", "Box01", "Box 02"},
            top);
  const std::vector<Mesh> meshes = {{"Cube"}};
  TempFolder dir;
  for (const std::string& model :
       {dir.Write("copies.gltf", instance_models::Gltf(meshes, nodes, top)),
        dir.Write("copies.fbx", instance_models::Fbx(meshes, nodes, top))}) {
    SCOPED_TRACE(model);
    // The module's census: only trailing digits go.
    const RunResult plain = RunKitroll({"census", model});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out,
              "Bone\t1\r\nBone.\t2\r\nScrew_\t2\r\nLeg-\t1\r\nLeg \t1\r\nNut (2)\t1\r\n"
              "Nut (3)\t1\r\nPart#\t2\r\nA.\t1\r\nA12\t1\r\nNut (a)\t1\r\nBolt.\t1\r\nBox\t1\r\n"
              "Box \t1\r\n");
    const RunResult loose = RunKitroll({"census", model, "--loose-names"});
    EXPECT_EQ(loose.exitCode, 0) << loose.err;
    EXPECT_EQ(loose.out,
              "Bone\t3\r\nScrew\t2\r\nLeg\t2\r\nNut\t2\r\nPart\t2\r\nA\t1\r\nA12\t1\r\n"
              "Nut (a)\t1\r\nBolt.\t1\r\nBox\t2\r\n");
  }
}

// Each row's name and its texts, from the census in CSV of a model whose rows have one node
// each and whose texts hold no comma.
std::map<std::string, std::vector<std::string>> Rows(const std::string& csv) {
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    if (line.back() == ',') fields.emplace_back();
    rows[fields.at(1)] = std::vector<std::string>(fields.begin() + 3, fields.end());
  }
  return rows;
}

TEST(KitrollNames, InstancesShareTheirMeshAndShapeWhateverTheirNameScaleOrPlace) {
  const std::vector<Mesh> meshes = {
      {"Bracket", {2, 1, 1}},
      // The bracket's corners again, each twice as far from the origin.
      {"Bracket copy", {4, 2, 2}},
      // Other geometry: a box of other proportions, and one of the same box with other faces.
      {"Plate", {2, 1, 0.5}},
      {"Wedge", {2, 1, 1}, true},
  };
  const std::vector<Node> nodes = {
      {"Left", 0},
      {"Right", 0, {2, 2, 2}, {5, 0, 0}},
      {"Stretched", 0, {1, 3, 1}, {0, 4, 0}},
      {"Big", 1},
      {"Plate", 2},
      {"Wedge", 3},
      {"Empty", -1, {1, 1, 1}, {0, 0, 0}, {7}},
      {"Inside", 0},
  };
  TempFolder dir;
  for (const std::string& model :
       {dir.Write("instances.gltf", instance_models::Gltf(meshes, nodes, {0, 1, 2, 3, 4, 5, 6})),
        dir.Write("instances.fbx", instance_models::Fbx(meshes, nodes, {0, 1, 2, 3, 4, 5, 6}))}) {
    SCOPED_TRACE(model);
    const RunResult r = RunKitroll({"census", model, "--columns", "mesh,shape", "--format", "csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, std::vector<std::string>> rows = Rows(r.out);
    ASSERT_EQ(rows.size(), nodes.size()) << r.out;
    const std::string bracket = rows["Left"].at(1);
    EXPECT_EQ(bracket.size(), 12u);
    EXPECT_EQ(bracket.find_first_not_of("0123456789abcdef"), std::string::npos) << bracket;
    // Its last digit a letter, so that a name that is a shape keeps it whole.
    for (const char* node : {"Left", "Plate", "Wedge"}) {
      EXPECT_GE(rows[node].at(1).back(), 'a') << node << ": " << rows[node].at(1);
    }
    for (const char* instance : {"Right", "Stretched", "Big", "Inside"}) {
      EXPECT_EQ(rows[instance].at(1), bracket) << instance;
    }
    EXPECT_NE(rows["Plate"].at(1), bracket);
    EXPECT_NE(rows["Wedge"].at(1), bracket);
    EXPECT_NE(rows["Wedge"].at(1), rows["Plate"].at(1));
    EXPECT_EQ(rows["Right"].at(0), "Bracket");
    EXPECT_EQ(rows["Big"].at(0), "Bracket copy");
    // An empty has neither.
    EXPECT_EQ(rows["Empty"], (std::vector<std::string>{"", ""}));

    // Named by their mesh, the instances count as one part; by their shape, the copy too.
    const RunResult byMesh = RunKitroll({"census", model, "--name-by", "mesh"});
    EXPECT_EQ(byMesh.exitCode, 0) << byMesh.err;
    EXPECT_EQ(byMesh.out,
              "Bracket\t3\r\nBracket copy\t1\r\nPlate\t1\r\nWedge\t1\r\nEmpty\t1\r\n"
              "  Bracket\t1\r\n");
    const RunResult byShape = RunKitroll({"census", model, "--name-by", "SHAPE", "--no-subgroups"});
    EXPECT_EQ(byShape.out, bracket + "\t4\r\n" + rows["Plate"].at(1) + "\t1\r\n" +
                               rows["Wedge"].at(1) + "\t1\r\nEmpty\t1\r\n");
  }
}

TEST(KitrollNames, NamedByAPropertyWhereTheNodeHasOne) {
  TempFolder dir;
  // glTF extras: two screws of one part number, and a node without the property.
  const std::string model =
      dir.Write("parts.gltf",
                R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,1,2,3]}],"nodes":[)"
                R"({"name":"Screw.001","extras":{"PartNo":"DIN 912 M6"}},)"
                R"({"name":"Bolt","extras":{"PartNo":"DIN 912 M6"}},)"
                R"({"name":"Nut","extras":{"PartNo":""}},{"name":"Washer01"}]})");
  const RunResult r = RunKitroll({"census", model, "--name-by", "partno", "--columns", "PartNo"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "DIN 912 M\t2\tDIN 912 M6\r\nNut\t1\t\r\nWasher\t1\t \r\n");
  // A scene file has no model properties: its names stay, and kitroll says so.
  const std::string scene =
      dir.Write("scene.json", R"({"nodes": [{"name": "Screw01"}, {"name": "Screw02"}]})");
  const RunResult kept = RunKitroll({"census", scene, "--name-by", "mesh"});
  EXPECT_EQ(kept.exitCode, 0);
  EXPECT_EQ(kept.out, "Screw\t2\r\n");
  EXPECT_EQ(kept.err, "kitroll: " + scene +
                          ": a scene file has no model properties to name its nodes by: they "
                          "keep their names\n");
  const RunResult empty = RunKitroll({"census", model, "--name-by", ""});
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_NE(empty.err.find("--name-by"), std::string::npos) << empty.err;
}

}  // namespace
