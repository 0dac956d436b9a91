// kitroll census with the names that modelling programs give copies: copy numbers merged by
// --loose-names and kept apart by default, in glTF 2 and FBX files of the tests' own.

#include <gtest/gtest.h>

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

}  // namespace
