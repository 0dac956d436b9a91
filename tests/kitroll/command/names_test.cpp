// kitroll census with the names that modelling programs give copies and instances, in glTF 2
// and FBX files of the tests' own: copy numbers merged by --loose-names and kept apart by
// default, instances of one mesh merged by --name-by mesh, the `mesh` and `shape` properties
// that tell instances of one geometry from others; the workbench that samples/ ships, and
// the README's census of it from the commands it shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "box_models.h"
#include "readme_examples.h"
#include "run_kitroll.h"

using box_models::Box;
using box_models::Model;
using box_models::Node;
using kitroll_test::ReadBytes;
using kitroll_test::RunKitroll;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;
using kitroll_test::WriteBytes;

namespace {

const std::string kSamples = KIT_SAMPLES_DIR;

// A workbench in millimetres, Y up, as a modelling program leaves it: legs and drawers copied
// as Blender names copies, each copy an instance of one mesh (a leg turned round); a drawer
// pull and a knob that show one mesh under names of their own; screws that the file leaves
// unnamed; a vise beside it, and a rag whose mesh has no name either.
Model Workbench() {
  Model m;
  m.boxes = {Box{"Top", {1500, 40, 700}, ""},    Box{"Leg", {60, 860, 60}, ""},
             Box{"Drawer", {500, 150, 600}, ""}, Box{"Handle", {120, 20, 20}, ""},
             Box{"Screw", {5, 40, 5}, ""},       Box{"Vise", {200, 120, 150}, ""},
             Box{"", {300, 10, 200}, ""}};
  m.nodes = {{"Workbench", -1, -1},
             {"Top", 0, 0, {0, 880, 0}},
             {"Leg", 0, 1, {-700, 430, -300}},
             {"Leg.001", 0, 1, {700, 430, -300}},
             {"Leg.002", 0, 1, {-700, 430, 300}},
             {"Leg.003", 0, 1, {700, 430, 300}, 'y', 90},
             {"Drawer", 0, 2, {-350, 775, 0}},
             {"Drawer.001", 0, 2, {350, 775, 0}},
             {"Drawer pull", 0, 3, {-350, 775, 310}},
             {"Knob", 0, 3, {350, 775, 310}},
             {"", 0, 4, {-650, 920, -250}},
             {"", 0, 4, {650, 920, -250}},
             {"", 0, 4, {-650, 920, 250}},
             {"", 0, 4, {650, 920, 250}},
             {"Vise", -1, 5, {600, 960, 250}},
             {"", -1, 6, {-300, 905, 0}}};
  return m;
}

// The glTF in metres, the FBX in millimetres (0.1 centimetres a unit).
std::string WorkbenchGltf() {
  return box_models::Gltf(box_models::Scaled(Workbench(), 0.001));
}

std::string WorkbenchFbx() {
  return box_models::Fbx(Workbench(), 0.1);
}

// KIT_WRITE_SAMPLES=1 writes them anew, after a change to the workbench.
TEST(KitrollNames, TheShippedWorkbenchIsTheOneTheTestsMake) {
  const struct {
    std::string file;
    std::string bytes;
  } samples[] = {{kSamples + "/workbench.gltf", WorkbenchGltf()},
                 {kSamples + "/workbench.fbx", WorkbenchFbx()}};
  for (const auto& sample : samples) {
    if (std::getenv("KIT_WRITE_SAMPLES") != nullptr) WriteBytes(sample.file, sample.bytes);
    EXPECT_TRUE(ReadBytes(sample.file) == sample.bytes)
        << sample.file << " is not the workbench that this test makes (KIT_WRITE_SAMPLES=1)";
  }
}

TEST(KitrollNames, TheReadmesCensusOfTheWorkbenchComesFromItsCommands) {
  kitroll_test::ExpectReadmeExamples("## Copies, instances and unnamed nodes", 4);
}

// Each name a top-level node of its own, with the one mesh.
Model Named(const std::vector<std::string>& names) {
  Model m;
  m.boxes = {Box{"Cube", {1, 1, 1}, ""}};
  for (const std::string& name : names) m.nodes.push_back({name, -1, 0});
  return m;
}

TEST(KitrollNames, LooseNamesMergeCopyNumbersAndKeepTheRest) {
  const Model copies =
      Named({"Bone", "Bone.001", "Bone.002", "Screw_001", "Screw_002", "Leg-1", "Leg 2", "Nut (2)",
             "Nut (3)", "Part#4", "Part#5", "A.001", "A12", "Nut (a)", "Bolt.", "Box01", "Box 02"});
  TempFolder dir;
  for (const std::string& model : {dir.Write("copies.gltf", box_models::Gltf(copies)),
                                   dir.Write("copies.fbx", box_models::Fbx(copies, 1))}) {
    SCOPED_TRACE(model);
    // The module's census: only trailing digits go.
    const RunResult plain = RunKitroll({"census", model});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    // The rows that --loose-names counts as one are named, the copies of each together.
    EXPECT_EQ(plain.err,
              "kitroll: \"Bone\", \"Bone.\" and 6 more look like copies of 4 names; --loose-names "
              "counts the copies of each as one\n");
    EXPECT_EQ(plain.out,
              "Bone\t1\nBone.\t2\nScrew_\t2\nLeg-\t1\nLeg \t1\nNut (2)\t1\n"
              "Nut (3)\t1\nPart#\t2\nA.\t1\nA12\t1\nNut (a)\t1\nBolt.\t1\nBox\t1\n"
              "Box \t1\n");
    const RunResult loose = RunKitroll({"census", model, "--loose-names"});
    EXPECT_EQ(loose.exitCode, 0) << loose.err;
    EXPECT_EQ(loose.err, "");
    EXPECT_EQ(loose.out,
              "Bone\t3\nScrew\t2\nLeg\t2\nNut\t2\nPart\t2\nA\t1\nA12\t1\n"
              "Nut (a)\t1\nBolt.\t1\nBox\t2\n");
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
    // After the level, the name, the count and the total.
    rows[fields.at(1)] = std::vector<std::string>(fields.begin() + 4, fields.end());
  }
  return rows;
}

TEST(KitrollNames, InstancesShareTheirMeshAndShapeWhateverTheirNameScaleOrPlace) {
  Model instances;
  instances.boxes = {
      Box{"Bracket", {2, 1, 1}, ""},
      // The bracket's corners again, each twice as far from its middle.
      Box{"Bracket copy", {4, 2, 2}, ""},
      // Other geometry: a box of other proportions, and the bracket's box without a face.
      Box{"Plate", {2, 1, 0.5}, ""},
      Box{"Open", {2, 1, 1}, "", true},
  };
  instances.nodes = {
      {"Left", -1, 0},
      {"Right", -1, 0, {5, 0, 0}, 'z', 0, {2, 2, 2}},
      {"Stretched", -1, 0, {0, 4, 0}, 'z', 0, {1, 3, 1}},
      {"Turned", -1, 0, {0, 0, 3}, 'y', 90},
      {"Big", -1, 1},
      {"Plate", -1, 2},
      {"Open", -1, 3},
      {"Empty", -1, -1},
      {"Inside", 7, 0},
  };
  TempFolder dir;
  for (const std::string& model : {dir.Write("instances.gltf", box_models::Gltf(instances)),
                                   dir.Write("instances.fbx", box_models::Fbx(instances, 1))}) {
    SCOPED_TRACE(model);
    const RunResult r = RunKitroll({"census", model, "--columns", "mesh,shape", "--format", "csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, std::vector<std::string>> rows = Rows(r.out);
    ASSERT_EQ(rows.size(), instances.nodes.size()) << r.out;
    const std::string bracket = rows["Left"].at(1);
    EXPECT_EQ(bracket.size(), 12u);
    EXPECT_EQ(bracket.find_first_not_of("0123456789abcdef"), std::string::npos) << bracket;
    // Its last digit a letter, so that a name that is a shape keeps it whole.
    for (const char* node : {"Left", "Plate", "Open"}) {
      EXPECT_GE(rows[node].at(1).back(), 'a') << node << ": " << rows[node].at(1);
    }
    for (const char* instance : {"Right", "Stretched", "Turned", "Big", "Inside"}) {
      EXPECT_EQ(rows[instance].at(1), bracket) << instance;
    }
    EXPECT_NE(rows["Plate"].at(1), bracket);
    EXPECT_NE(rows["Open"].at(1), bracket);
    EXPECT_NE(rows["Open"].at(1), rows["Plate"].at(1));
    EXPECT_EQ(rows["Right"].at(0), "Bracket");
    EXPECT_EQ(rows["Big"].at(0), "Bracket copy");
    // An empty has neither.
    EXPECT_EQ(rows["Empty"], (std::vector<std::string>{"", ""}));

    // Named by their mesh, the instances count as one part; by their shape, the copy too.
    const RunResult byMesh = RunKitroll({"census", model, "--name-by", "mesh"});
    EXPECT_EQ(byMesh.exitCode, 0) << byMesh.err;
    EXPECT_EQ(byMesh.out,
              "Bracket\t4\nBracket copy\t1\nPlate\t1\nOpen\t1\nEmpty\t1\n"
              "  Bracket\t1\n");
    const RunResult byShape = RunKitroll({"census", model, "--name-by", "SHAPE", "--no-subgroups"});
    EXPECT_EQ(byShape.out, bracket + "\t5\n" + rows["Plate"].at(1) + "\t1\n" + rows["Open"].at(1) +
                               "\t1\nEmpty\t1\n");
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
  EXPECT_EQ(r.out, "DIN 912 M6#\t2\tDIN 912 M6\nNut\t1\t\nWasher\t1\t \n");
  // A scene file has no model properties: its names stay, and kitroll says so.
  const std::string scene =
      dir.Write("scene.json", R"({"nodes": [{"name": "Screw01"}, {"name": "Screw02"}]})");
  const RunResult kept = RunKitroll({"census", scene, "--name-by", "mesh"});
  EXPECT_EQ(kept.exitCode, 0);
  EXPECT_EQ(kept.out, "Screw\t2\n");
  EXPECT_EQ(kept.err, "kitroll: " + scene +
                          ": a scene file has no model properties to name its nodes by: they "
                          "keep their names\n");
  const RunResult empty = RunKitroll({"census", model, "--name-by", ""});
  EXPECT_EQ(empty.exitCode, 2);
  EXPECT_NE(empty.err.find("--name-by"), std::string::npos) << empty.err;
}

// A name from a property is the part's identity, never a copy name: texts that end in a digit
// keep it (the census would cut trailing digits), with a '#' after them, and a text that ends
// in '#' gets one more, so that no two texts share a name; --loose-names leaves them whole.
TEST(KitrollNames, NamesFromPropertiesAreKeptWhole) {
  TempFolder dir;
  const std::string parts = dir.Write(
      "parts.gltf",
      R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,1,2,3,4,5,6]}],"nodes":[)"
      R"({"name":"A","extras":{"PartNo":"DIN 912 M6"}},{"name":"B","extras":{"PartNo":"DIN 912 M8"}},)"
      R"({"name":"C","extras":{"PartNo":"M6#"}},{"name":"D","extras":{"PartNo":"M6"}},)"
      R"({"name":"E","extras":{"PartNo":"Bone.001"}},{"name":"F","extras":{"PartNo":"Oak"}},)"
      R"({"name":"G","extras":{"PartNo":"Oak"}}]})");
  Model panels;
  panels.boxes = {{"Thick", {1818, 800, 306}, "", false}, {"Thin", {800, 1818, 6}, "", false}};
  panels.nodes = {{"Panel01", -1, 0, {0, 0, 0}, 'z', 0, {1, 1, 1}},
                  {"Panel02", -1, 1, {0, 2000, 0}, 'z', 0, {1, 1, 1}},
                  {"Panel03", -1, 0, {0, 4000, 0}, 'z', 0, {1, 1, 1}}};
  const std::string model =
      dir.Write("panels.gltf", box_models::Gltf(box_models::Scaled(panels, 0.001)));
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{parts, "--name-by", "PartNo"},
       "DIN 912 M6#\t1\nDIN 912 M8#\t1\nM6##\t1\nM6#\t1\nBone.001#\t1\n"
       "Oak\t2\n"},
      {{parts, "--name-by", "PartNo", "--loose-names"},
       "DIN 912 M6#\t1\nDIN 912 M8#\t1\nM6##\t1\nM6#\t1\nBone.001#\t1\n"
       "Oak\t2\n"},
      {{model, "--name-by", "size"}, "1818 x 800 x 306#\t2\n1818 x 800 x 6#\t1\n"},
      {{model, "--name-by", "size", "--loose-names"}, "1818 x 800 x 306#\t2\n1818 x 800 x 6#\t1\n"},
      {{model, "--name-by", "thickness"}, "306#\t2\n6#\t1\n"},
      // Their own names, which are no property's, still lose their copy numbers.
      {{model}, "Panel\t3\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"census"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunKitroll(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
}

}  // namespace
