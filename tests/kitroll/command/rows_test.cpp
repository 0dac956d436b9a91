// Rows that merge what their first object's texts do not tell, as a user meets them: a jetway
// of tunnels of one name in several sizes, two revisions of a bookcase given together, the
// engine of the test models; the line on stderr, the marks in JSON and on the page, CSV and
// TSV as they were; the workshop's list of --flat --split; and kitroll's walk of every sample
// and test model agreeing with the collector's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "box_models.h"
#include "run_kitroll.h"

using box_models::Model;
using kitroll_test::Join;
using kitroll_test::RunKitroll;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;
using nlohmann::json;

namespace {

const std::string kModels = KIT_TESTMODELS_DIR;
const std::string kSamples = KIT_SAMPLES_DIR;

// In metres, as the simulator's jetway: five tunnel sections of three lengths, copies named
// as Blender names them, and two rails alike.
std::string Jetway() {
  Model m;
  m.boxes = {{"Short", {2.5, 2, 1.8}, "", false},
             {"Middle", {7.1, 2, 1.8}, "", false},
             {"Long", {18.8, 2, 1.8}, "", false},
             {"Rail", {3, 0.05, 0.05}, "", false}};
  m.nodes = {{"Tunnel", -1, 0, {0, 0, 0}, 'z', 0, {1, 1, 1}},
             {"Tunnel.001", -1, 0, {3, 0, 0}, 'z', 0, {1, 1, 1}},
             {"Tunnel.002", -1, 1, {8, 0, 0}, 'z', 0, {1, 1, 1}},
             {"Tunnel.003", -1, 2, {20, 0, 0}, 'z', 0, {1, 1, 1}},
             {"Tunnel.004", -1, 1, {40, 0, 0}, 'z', 0, {1, 1, 1}},
             {"Rail", -1, 3, {0, 2, 0}, 'z', 0, {1, 1, 1}},
             {"Rail.001", -1, 3, {0, -2, 0}, 'z', 0, {1, 1, 1}}};
  return box_models::Gltf(m);
}

// A bookcase of two sides and two shelves, in millimetres scaled to metres; its second
// revision adds a shelf and a panel.
std::string Bookcase(bool second) {
  Model m;
  m.boxes = {{"Side", {18, 1800, 300}, "oak", false},
             {"Shelf", {764, 18, 280}, "oak", false},
             {"Panel", {764, 400, 6}, "hardboard", false}};
  m.nodes = {{"Bookcase01", -1, -1, {0, 0, 0}, 'y', 0, {1, 1, 1}},
             {"Side01", 0, 0, {-391, 900, 0}, 'y', 0, {1, 1, 1}},
             {"Side02", 0, 0, {391, 900, 0}, 'y', 0, {1, 1, 1}},
             {"Shelf01", 0, 1, {0, 700, 0}, 'y', 0, {1, 1, 1}},
             {"Shelf02", 0, 1, {0, 1300, 0}, 'y', 0, {1, 1, 1}}};
  if (second) {
    m.nodes.push_back({"Shelf03", 0, 1, {0, 1000, 0}, 'y', 0, {1, 1, 1}});
    m.nodes.push_back({"Panel01", 0, 2, {0, 200, -150}, 'y', 0, {1, 1, 1}});
  }
  return box_models::Gltf(box_models::Scaled(m, 0.001));
}

json Json(const RunResult& r) {
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return json::parse(r.out, nullptr, false);
}

TEST(KitrollRows, ARowOfObjectsInSeveralSizesSaysSo) {
  TempFolder dir;
  const std::string model = dir.Write("jetway.gltf", Jetway());
  const std::vector<std::string> census = {"census", model, "--columns", "size", "--loose-names"};
  const std::string said =
      "kitroll: Tunnel: 5 objects in 3 variants of size, the row shows the first's texts; "
      "--split lists each\n";
  const std::string tunnels = "0,Tunnel,5,5,2500 x 2000 x 1800\r\n0,Rail,2,2,3000 x 50 x 50\r\n";
  const struct {
    std::vector<std::string> options;
    std::string out;  // empty: not checked here
    std::string err;
  } cases[] = {
      {{}, "Tunnel\t5\t2500 x 2000 x 1800\nRail\t2\t3000 x 50 x 50\n", said},
      {{"--format", "csv"}, "Level,Name,Count,Total,size (mm)\r\n" + tunnels, said},
      {{"--flat", "--format", "csv"}, "Level,Name,Count,Total,size (mm)\r\n" + tunnels, said},
      {{"--per-file", "--format", "csv"}, "", said},
      {{"--format", "json"}, "", said},
      {{"--format", "html"}, "", said},
      {{"--split"},
       "Tunnel\t2\t2500 x 2000 x 1800\nTunnel\t2\t7100 x 2000 x 1800\n"
       "Tunnel\t1\t18800 x 2000 x 1800\nRail\t2\t3000 x 50 x 50\n",
       ""},
      // The most first, then by size, its numbers as numbers: 2500, 3000, 7100, and 18800
      // alone.
      {{"--flat", "--split", "--sort", "-Count,size"},
       "Tunnel\t2\t2500 x 2000 x 1800\nRail\t2\t3000 x 50 x 50\nTunnel\t2\t7100 x 2000 x "
       "1800\nTunnel\t1\t18800 x 2000 x 1800\n",
       ""},
      {{"--flat", "--split", "--sort", "size"},
       "Tunnel\t2\t2500 x 2000 x 1800\nRail\t2\t3000 x 50 x 50\nTunnel\t2\t7100 x 2000 x "
       "1800\nTunnel\t1\t18800 x 2000 x 1800\n",
       ""},
      {{"--flat", "--split", "--sort", "-size"},
       "Tunnel\t1\t18800 x 2000 x 1800\nTunnel\t2\t7100 x 2000 x 1800\nRail\t2\t3000 x 50 x "
       "50\nTunnel\t2\t2500 x 2000 x 1800\n",
       ""},
      // Without the column nothing differs that a row shows.
      {{"--ignore-attributes"}, "Tunnel\t5\nRail\t2\n", ""},
  };
  for (const auto& c : cases) {
    const RunResult r = RunKitroll(Join(census, c.options));
    SCOPED_TRACE(testing::PrintToString(c.options));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, c.err);
    if (!c.out.empty()) {
      EXPECT_EQ(r.out, c.out);
    }
  }

  const json rows = Json(RunKitroll(Join(census, {"--format", "json"})))["rows"];
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_TRUE(rows[0].contains("varies") && rows[0].contains("variants") &&
              rows[0].contains("unlike"))
      << rows[0];
  EXPECT_EQ(rows[0]["varies"], json::array({"size"}));
  EXPECT_EQ(rows[0]["variants"], 3);
  EXPECT_EQ(rows[0]["unlike"], 3);  // two middle sections and the long one
  EXPECT_EQ(rows[0]["texts"], json::array({"2500 x 2000 x 1800"}));
  EXPECT_FALSE(rows[1].contains("varies"));
  EXPECT_FALSE(rows[0].contains("mergedGroups"));
  const json perFile =
      Json(RunKitroll(Join(census, {"--per-file", "--format", "json"})))["combined"]["rows"];
  ASSERT_TRUE(perFile[0].contains("variants")) << perFile[0];
  EXPECT_EQ(perFile[0]["variants"], 3);
  const std::string page = RunKitroll(Join(census, {"--format", "html"})).out;
  EXPECT_NE(page.find("<div class=\"note\">5 objects in 3 variants of size; the row shows the "
                      "first&#39;s texts</div>"),
            std::string::npos);
}

TEST(KitrollRows, AGroupMergedIntoAnEarlierRowWithOtherMembersSaysSo) {
  TempFolder dir;
  const std::string v1 = dir.Write("v1.gltf", Bookcase(false));
  const std::string v2 = dir.Write("v2.gltf", Bookcase(true));
  const std::string merged =
      "kitroll: Bookcase (" + v2 +
      "): merged into the first Bookcase's row, its members not counted: 2 of them are like "
      "none of the first's; --flat counts every object\n";
  const std::string modules = "Bookcase\t2\n  Side\t2\n  Shelf\t2\n";
  const struct {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  } cases[] = {
      {{v1, v2}, modules, merged},
      {{v1, v2, "--columns", "Length"},
       "Bookcase\t2\t1800\n  Side\t2\t1800\n  Shelf\t2\t764\n",
       merged},
      // v1's members are all v2's: none goes uncounted, but v2's row counts more than v1 has.
      {{v2, v1},
       "Bookcase\t2\n  Side\t2\n  Shelf\t3\n  Panel\t1\n",
       "kitroll: Bookcase (" + v1 +
           "): merged into the first Bookcase's row, its members not counted: they lack some "
           "of the first's; --flat counts every object\n"},
      {{v1, v1}, modules, ""},
      {{v1, v2, "--no-subgroups"}, "Bookcase\t2\n", ""},
      {{v1, v2, "--no-explode"}, "Bookcase\t2\n", ""},
      {{v1, v2, "--flat"}, "Bookcase\t2\nSide\t4\nShelf\t5\nPanel\t1\n", ""},
      // The workshop's list: every piece of both, by name and size, the most first. The
      // bookcases measure their members: v2's panel stands 3 mm behind the sides.
      {{v1, v2, "--flat", "--split", "--columns", "Material,Length,Width,Thickness", "--sort",
        "-Count,Name"},
       "Shelf\t5\toak\t764\t280\t18\nSide\t4\toak\t1800\t300\t18\n"
       "Bookcase\t1\t \t1800\t800\t300\nBookcase\t1\t \t1800\t800\t303\n"
       "Panel\t1\thardboard\t764\t400\t6\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult r = RunKitroll(Join({"census"}, c.args));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  const json rows = Json(RunKitroll({"census", v1, v2, "--format", "json"}))["rows"];
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_TRUE(rows[0].contains("mergedGroups") && rows[0].contains("uncountedMembers")) << rows[0];
  EXPECT_EQ(rows[0]["mergedGroups"], 1);
  EXPECT_EQ(rows[0]["uncountedMembers"], 2);
  EXPECT_FALSE(rows[0]["rows"][0].contains("mergedGroups"));
  EXPECT_FALSE(rows[0].contains("varies"));
}

// The engine's second "Object" holds its 80 parts, which the first's row leaves uncounted.
TEST(KitrollRows, TheEnginesPartsAreSaidUncounted) {
  const std::string engine = kModels + "/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb";
  const RunResult r = RunKitroll({"census", engine});
  EXPECT_EQ(r.out, "Object\t2\n");
  // Its parts' names hint at copies too, as their flat census shows.
  EXPECT_EQ(r.err,
            "kitroll: \"body\" and \"body_\" look like copies of one name; --loose-names counts "
            "them as one\nkitroll: Object (" +
                engine +
                "): merged into the first Object's row, its members not counted: 80 of "
                "them are like none of the first's; --flat counts every object\n");
}

// kitroll's walk of what each row holds gives the collector's census of every sample and test
// model, together and each on its own, under every rule of counting; where it would not, the
// census says so.
TEST(KitrollRows, TheWalkOfEveryModelAgreesWithTheCollector) {
  const std::vector<std::vector<std::string>> options = {{},
                                                         {"--columns", "size,material"},
                                                         {"--columns", "size", "--split"},
                                                         {"--no-explode", "--columns", "material"},
                                                         {"--per-file", "--columns", "size"},
                                                         {"--loose-names"}};
  for (const auto& o : options) {
    SCOPED_TRACE(testing::PrintToString(o));
    const RunResult r = RunKitroll(Join({"census", kSamples, kModels}, o));
    // Exit 4: some of the test models are broken on purpose.
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_NE(r.out, "");
    EXPECT_EQ(r.err.find("a fault of kitroll"), std::string::npos) << r.err;
  }
}

}  // namespace
