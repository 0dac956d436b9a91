// Sizes for the workshop as a user asks for them: rounded to a step (--round) or in inch
// fractions (--fractions), the outputs saying so, and the arguments that make no sense
// refused. Every number is worked by hand from the boards below.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "box_models.h"
#include "run_kitroll.h"

using box_models::Model;
using kitroll_test::Join;
using kitroll_test::ReadBytes;
using kitroll_test::RunKitroll;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;

namespace {

// A cabinet of two side boards 458.491 x 300 x 18.256 mm and one 458.6 mm long, in a glTF in
// metres, as a modelling program leaves them: a hair apart.
std::string Boards() {
  Model m;
  m.boxes = {{"Side", {458.491, 300, 18.256}, "", false},
             {"Side", {458.6, 300, 18.256}, "", false}};
  m.nodes = {{"Cabinet01", -1, -1, {0, 0, 0}, 'z', 0, {1, 1, 1}},
             {"Side01", 0, 0, {-200, 0, 0}, 'z', 0, {1, 1, 1}},
             {"Side02", 0, 0, {200, 0, 0}, 'z', 0, {1, 1, 1}},
             {"Side03", 0, 1, {0, 400, 0}, 'z', 0, {1, 1, 1}}};
  return box_models::Gltf(box_models::Scaled(m, 0.001));
}

TEST(KitrollRounding, SizesGoToTheStepAndTheOutputsSaySo) {
  TempFolder dir;
  const std::string model = dir.Write("boards.gltf", Boards());
  const std::vector<std::string> census{"census",  model,      "--columns", "length,size",
                                        "--split", "--format", "csv"};
  const struct {
    std::vector<std::string> options;
    std::string csv;
  } cases[] = {
      // Unrounded, --split keeps the 458.6 mm side apart. The cabinet is the sides side by
      // side, 400 + 458.491 mm long, and 150 + 400 + 150 mm wide.
      {{},
       "Level,Name,Count,Total,length (mm),size (mm)\r\n"
       "0,Cabinet,1,1,858.491,858.491 x 700 x 18.256\r\n"
       "1,Side,2,2,458.491,458.491 x 300 x 18.256\r\n"
       "1,Side,1,1,458.6,458.6 x 300 x 18.256\r\n"},
      // To 0.5 mm both are 458.5 and one row: 18.256 is 36.5 halves, 18.5.
      {{"--round", "0.5"},
       "Level,Name,Count,Total,\"length (mm, to 0.5)\",\"size (mm, to 0.5)\"\r\n"
       "0,Cabinet,1,1,858.5,858.5 x 700 x 18.5\r\n"
       "1,Side,3,3,458.5,458.5 x 300 x 18.5\r\n"},
      {{"--units", "cm", "--round", "1/4"},
       "Level,Name,Count,Total,\"length (cm, to 1/4)\",\"size (cm, to 1/4)\"\r\n"
       "0,Cabinet,1,1,85.75,85.75 x 70 x 1.75\r\n"
       "1,Side,3,3,45.75,45.75 x 30 x 1.75\r\n"},
      // 458.491 mm is 18.0508 in, 577.6 thirty-seconds: 18 1/16; 300 mm 11.811 in, 11 13/16;
      // 18.256 mm 0.71874 in, 23/32; 858.491 mm 33.7989 in, 33 13/16; 700 mm 27 9/16.
      {{"--units", "in", "--fractions", "32"},
       "Level,Name,Count,Total,\"length (in, to 1/32)\",\"size (in, to 1/32)\"\r\n"
       "0,Cabinet,1,1,33 13/16,33 13/16 x 27 9/16 x 23/32\r\n"
       "1,Side,3,3,18 1/16,18 1/16 x 11 13/16 x 23/32\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    const RunResult r = RunKitroll(Join(census, c.options));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.csv);
  }

  // JSON says the step; area is not rounded.
  const RunResult json = RunKitroll(
      {"census", model, "--columns", "length,area", "--round", "0.5", "--format", "json"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document.at("units").at("rounding"),
            nlohmann::json::parse(R"({"step": "0.5", "fractions": false})"));
  const nlohmann::json& side = document.at("rows").at(0).at("rows").at(0);
  EXPECT_EQ(side.at("texts").at(0), "458.5");
  // 2 (458.491 x 300 + 458.491 x 18.256 + 300 x 18.256) = 302788.6 mm2, to six digits.
  EXPECT_EQ(side.at("texts").at(1), "302789");
  EXPECT_EQ(document.at("census").at("options").at("round"), "0.5");

  // The page says it in its heads and its units; the module's TSV cannot, so stderr does.
  const std::string page = dir.Path() + "/boards.html";
  const RunResult html =
      RunKitroll({"census", model, "--columns", "length,area", "--round", "0.5", "-o", page});
  EXPECT_EQ(html.exitCode, 0) << html.err;
  const std::string bytes = ReadBytes(page);
  EXPECT_NE(
      bytes.find("<th class=\"num\">length (mm, to 0.5)</th><th class=\"num\">area (mm2)</th>"),
      std::string::npos);
  EXPECT_NE(bytes.find("sizes in millimetres, length, width and thickness rounded to 0.5 mm"),
            std::string::npos);
  const RunResult tsv = RunKitroll({"census", model, "--columns", "length", "--round", "0.5"});
  EXPECT_EQ(tsv.out, "Cabinet\t1\t858.5\n  Side\t3\t458.5\n");
  EXPECT_NE(tsv.err.find("kitroll: length, width, thickness and size are rounded to 0.5 mm; the "
                         "TSV does not say so (CSV, JSON and the page do)\n"),
            std::string::npos)
      << tsv.err;
}

TEST(KitrollRounding, StepsAndFractionsThatMakeNoSenseAreRefused) {
  TempFolder dir;
  const std::string model = dir.Write("boards.gltf", Boards());
  const struct {
    std::vector<std::string> options;
    std::string err;
  } cases[] = {
      {{"--round", "0"}, "kitroll: --round: 0: a step must be more than 0"},
      {{"--round=-0.5"}, "kitroll: --round: -0.5: a step must be more than 0"},
      {{"--round", "abc"}, "kitroll: --round: abc: not a step: a decimal (0.5) or a fraction"},
      {{"--round", "1/0"}, "kitroll: --round: 1/0: a step over 0 is no number"},
      {{"--round", "1/3"}, "kitroll: --round: 1/3: no decimals write its multiples exactly"},
      {{"--round", "5000000"}, "kitroll: --round: 5000000: a step from a millionth to a million"},
      {{"--units", "in", "--fractions", "12"}, "kitroll: --fractions: 12: it takes 2, 4, 8"},
      {{"--units", "in", "--fractions", "256"}, "kitroll: --fractions: 256: not a whole number"},
      {{"--fractions", "32"},
       "kitroll: --fractions writes inches: it needs --units in (the sizes are in mm"},
      {{"--units", "in", "--fractions", "32", "--round", "1/8"},
       "kitroll: --round and --fractions both give the step: give one of them"},
      {{"--host", "--round", "1"}, "kitroll: --host gives the TSV that the module saves"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunKitroll(Join({"census", model, "--columns", "length"}, c.options));
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(c.options);
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// A saved census's units and step, in its CSV heads or its JSON's record, must be those of
// what it is compared with or merged with; CSV without them, as older ones are, is taken.
TEST(KitrollRounding, CensusesInOtherUnitsOrStepsAreNotCompared) {
  TempFolder dir;
  const std::string model = dir.Write("boards.gltf", Boards());
  const auto saved = [&](const std::string& name, const std::vector<std::string>& options) {
    const std::string path = dir.Path() + "/" + name;
    const RunResult r =
        RunKitroll(Join({"census", model, "--columns", "length", "-o", path}, options));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return path;
  };
  const std::string mm = saved("mm.csv", {});
  const std::string halves = saved("halves.csv", {"--round", "0.5"});
  const std::string inches = saved("inches.csv", {"--units", "in", "--fractions", "16"});
  const std::string older = dir.Write("older.csv",
                                      "Level,Name,Count,length\r\n0,Cabinet,1,858.491\r\n"
                                      "1,Side,3,458.491\r\n");
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string err;  // the start of its first line; empty: nothing said of the units
  } cases[] = {
      {{mm, model}, 0, ""},
      {{halves, model, "--round", "0.5"}, 0, ""},
      {{halves, halves}, 0, ""},
      {{older, mm}, 0, ""},
      {{mm, inches},
       4,
       "kitroll: " + inches + ": cannot be compared with " + mm +
           ": its length is in (in, to 1/16), " + mm + "'s in (mm)"},
      {{halves, model},
       4,
       "kitroll: " + model + ": cannot be compared with " + halves + ": its length is in (mm), " +
           halves + "'s in (mm, to 0.5)"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunKitroll(Join(Join({"diff"}, c.args), {"--columns", "length"}));
    EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.args) << r.err;
    if (!c.err.empty()) {
      EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
  }

  // Merged, censuses made with one step keep saying it; with two steps they are refused.
  const auto json = [&](const std::string& name, const std::vector<std::string>& options) {
    return saved(name, Join({"--format", "json"}, options));
  };
  const std::string a = json("a.json", {"--round", "0.5"}), b = json("b.json", {"--round", "0.5"});
  const RunResult merged = RunKitroll({"merge", a, b, "--format", "csv"});
  EXPECT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(merged.out,
            "Level,Name,Count,Total,\"length (mm, to 0.5)\"\r\n0,Cabinet,2,2,858.5\r\n"
            "1,Side,3,6,458.5\r\n");
  const std::string c = json("c.json", {});
  const RunResult refused = RunKitroll({"merge", a, c});
  EXPECT_EQ(refused.exitCode, 4);
  EXPECT_EQ(refused.err, "kitroll: " + c + ": cannot be merged with " + a +
                             ": made with sizes not rounded, " + a +
                             " with sizes rounded to 0.5\n");
}

}  // namespace
