// Sizes from the models' geometry as a user gets them: the bookcase that samples/ ships, the
// README's cut list from the commands it shows, --split on a size, and an attribute file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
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

// A bookcase in millimetres, Y up: two sides (one turned round), a top, a bottom, two fixed
// shelves (one turned round) and an adjustable one 4 mm shorter, a back, and a plinth that
// shows the bottom's mesh turned on edge and scaled to a third of its depth.
Model Bookcase() {
  Model m;
  m.boxes = {
      {"Side", {18, 1800, 300}, "oak", false},      {"Top", {800, 18, 300}, "oak", false},
      {"Bottom", {764, 18, 300}, "oak", false},     {"Shelf", {764, 18, 280}, "oak", false},
      {"LooseShelf", {760, 18, 280}, "oak", false}, {"Back", {800, 1818, 6}, "hardboard", false}};
  m.nodes = {{"Bookcase01", -1, -1, {0, 0, 0}, 'y', 0, {1, 1, 1}},
             {"Side01", 0, 0, {-391, 900, 0}, 'y', 0, {1, 1, 1}},
             {"Side02", 0, 0, {391, 900, 0}, 'y', 180, {1, 1, 1}},
             {"Top01", 0, 1, {0, 1809, 0}, 'y', 0, {1, 1, 1}},
             {"Bottom01", 0, 2, {0, 109, 0}, 'y', 0, {1, 1, 1}},
             {"Shelf01", 0, 3, {0, 700, 10}, 'y', 0, {1, 1, 1}},
             {"Shelf02", 0, 3, {0, 1300, 10}, 'y', 180, {1, 1, 1}},
             {"Shelf03", 0, 4, {0, 1000, 10}, 'y', 0, {1, 1, 1}},
             {"Back01", 0, 5, {0, 909, -153}, 'y', 0, {1, 1, 1}},
             {"Plinth01", 0, 2, {0, 50, 141}, 'x', 90, {1, 1, 1.0 / 3}}};
  return m;
}

// The glTF in metres, the FBX in millimetres (0.1 centimetres a unit).
std::string BookcaseGltf() {
  return box_models::Gltf(box_models::Scaled(Bookcase(), 0.001));
}

std::string BookcaseFbx() {
  return box_models::Fbx(Bookcase(), 0.1);
}

// KIT_WRITE_SAMPLES=1 writes them anew, after a change to the bookcase.
TEST(KitrollSizes, TheShippedBookcaseIsTheOneTheTestsMake) {
  const struct {
    std::string file;
    std::string bytes;
  } samples[] = {{kSamples + "/bookcase.gltf", BookcaseGltf()},
                 {kSamples + "/bookcase.fbx", BookcaseFbx()}};
  for (const auto& sample : samples) {
    if (std::getenv("KIT_WRITE_SAMPLES") != nullptr) WriteBytes(sample.file, sample.bytes);
    EXPECT_TRUE(ReadBytes(sample.file) == sample.bytes)
        << sample.file << " is not the bookcase that this test makes (KIT_WRITE_SAMPLES=1)";
  }
}

TEST(KitrollSizes, TheReadmesCutListComesFromItsCommands) {
  kitroll_test::ExpectReadmeExamples("## Sizes from the model's geometry", 4);
}

TEST(KitrollSizes, SplitOnASizeKeepsApartPartsOfOneName) {
  Model shelves;
  shelves.boxes = {{"Long", {764, 18, 280}, "", false}, {"Short", {760, 18, 280}, "", false}};
  shelves.nodes = {{"Shelf01", -1, 0, {0, 0, 0}, 'y', 0, {1, 1, 1}},
                   {"Shelf02", -1, 1, {0, 300, 0}, 'y', 0, {1, 1, 1}},
                   {"Shelf03", -1, 0, {0, 600, 0}, 'x', 30, {1, 1, 1}}};
  TempFolder dir;
  const std::string att = dir.Write("sizes.att", "1 Size\r\n");
  for (const std::string& model :
       {dir.Write("shelves.gltf", box_models::Gltf(box_models::Scaled(shelves, 0.001))),
        dir.Write("shelves.fbx", box_models::Fbx(shelves, 0.1))}) {
    SCOPED_TRACE(model);
    const RunResult merged = RunKitroll({"census", model, "--attributes", att});
    EXPECT_EQ(merged.out, "Shelf\t3\t764 x 280 x 18\n") << merged.err;
    const RunResult split = RunKitroll({"census", model, "--columns", "size", "--split"});
    EXPECT_EQ(split.out, "Shelf\t2\t764 x 280 x 18\nShelf\t1\t760 x 280 x 18\n") << split.err;
  }
}

TEST(KitrollSizes, APageOfSizesNamesTheirUnit) {
  TempFolder dir;
  const std::string page = dir.Path() + "/bookcase.html";
  for (const auto& [columns, units] :
       {std::pair<std::string, std::string>{"Material", "counts in pieces)"},
        {"Material,Length", "counts in pieces, sizes in inches)"}}) {
    const RunResult r = RunKitroll({"census", kSamples + "/bookcase.gltf", "--columns", columns,
                                    "--units", "in", "--format", "html", "-o", page});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(ReadBytes(page).find(units), std::string::npos) << columns;
  }
}

TEST(KitrollSizes, FileUnitsAreForTheFormatsThatNameNone) {
  Model board;
  board.boxes = {{"Board", {80, 30, 1.8}, "", false}};
  board.nodes = {{"Board01", -1, 0, {0, 0, 0}, 'z', 0, {1, 1, 1}}};
  TempFolder dir;
  const std::string obj = dir.Write("board.obj", box_models::Obj(board));
  const std::string fbx = dir.Write("board.fbx", box_models::Fbx(board, 0));
  const struct {
    std::string model;
    std::vector<std::string> units;
    std::string size;
  } cases[] = {
      {obj, {}, "80 x 30 x 1.8"},
      {obj, {"--file-units", "cm"}, "800 x 300 x 18"},
      {obj, {"--file-units", "cm", "--units", "m"}, "0.8 x 0.3 x 0.018"},
      // FBX names its unit, centimetres where the file names none.
      {fbx, {"--file-units", "in"}, "800 x 300 x 18"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"census", c.model, "--columns", "Size"};
    args.insert(args.end(), c.units.begin(), c.units.end());
    const RunResult r = RunKitroll(args);
    EXPECT_EQ(r.out, "Board\t1\t" + c.size + "\n") << c.model << " " << r.err;
  }
}

// A board of huge coordinates writes its size with exponents, whole; a board with a corner
// that is not a number has no size, and the reader says so on stderr.
TEST(KitrollSizes, SizesBeyondPlainNumbersAreWrittenWholeAndNoneAreSaid) {
  TempFolder dir;
  const std::string model = dir.Write("far.obj",
                                      "o Huge01\nv -3e38 0 0\nv 3e38 0 0\nv 3e38 1 0\nv -3e38 1 1\n"
                                      "f 1 2 3\nf 1 3 4\n"
                                      "o Broken01\nv 0 0 0\nv 1 0 0\nv 1 nan 0\nf 5 6 7\n");
  const RunResult r = RunKitroll({"census", model, "--columns", "size", "--split"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Huge\t1\t6e+38 x 1 x 1\n"), std::string::npos) << r.out;
  EXPECT_NE(
      r.err.find(model + ": node \"Broken01\": no sizes: a point of its geometry has a coordinate "
                         "that is not a finite number\n"),
      std::string::npos)
      << r.err;
}

// Where a format names no unit (OBJ, STL) and sizes are shown, the census says which files
// took --file-units, once a run: on stderr, on the page and in the JSON. glTF and FBX name
// theirs, and a census without sizes has nothing to say.
TEST(KitrollSizes, AUnitTakenForFilesThatNameNoneIsSaid) {
  Model board;
  board.boxes = {{"Board", {80, 30, 1.8}, "", false}};
  board.nodes = {{"Board01", -1, 0, {0, 0, 0}, 'z', 0, {1, 1, 1}}};
  TempFolder dir;
  std::vector<std::string> objs;
  for (const char* name : {"a.obj", "b.obj", "c.obj", "d.obj", "e.obj"})
    objs.push_back(dir.Write(name, box_models::Obj(board)));
  const std::string stl = dir.Write("board.stl",
                                    "solid board\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                                    "vertex 80 0 0\nvertex 80 30 0\nendloop\nendfacet\n"
                                    "endsolid board\n");
  const std::string fbx = dir.Write("board.fbx", box_models::Fbx(board, 0.1));
  const std::string gltf = kSamples + "/bookcase.gltf";
  const std::string a = objs[0], b = objs[1];
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{a, "--columns", "Size"},
       a + ": the file names no unit; sizes take it as millimetres (--file-units)"},
      {{stl, "--columns", "Length", "--file-units", "in", "--units", "cm"},
       stl + ": the file names no unit; sizes take it as inches (--file-units)"},
      {{a, fbx, b, gltf, "--columns", "Material,Area"},
       a + ", " + b + ": the files name no unit; sizes take them as millimetres (--file-units)"},
      {{objs[0], objs[1], objs[2], objs[3], objs[4], fbx, "--columns", "Volume"},
       a + ", " + b + ", " + objs[2] +
           ", 2 more: the files name no unit; sizes take them as millimetres (--file-units)"},
      {{a, "--name-by", "Thickness"},
       a + ": the file names no unit; sizes take it as millimetres (--file-units)"},
      {{a, "--columns", "Material"}, "no node has a property \"Material\""},
      {{a}, ""},
      {{fbx, gltf, "--columns", "Size"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"census"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunKitroll(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The bookcase's shelves of two lengths are said too, on a line of their own.
    std::string said;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
      if (line.find("the row shows the first's texts") == std::string::npos) said += line + "\n";
    EXPECT_EQ(said, c.err.empty() ? "" : "kitroll: " + c.err + "\n") << c.args.back();
  }

  const std::string page = dir.Path() + "/boards.html";
  const RunResult html = RunKitroll(
      {"census", a, fbx, "--columns", "Size", "--units", "cm", "--format", "html", "-o", page});
  EXPECT_EQ(html.exitCode, 0) << html.err;
  EXPECT_NE(ReadBytes(page).find("<dt>Units</dt><dd>counts in pieces, sizes in centimetres; " + a +
                                 " names no unit, taken as millimetres (--file-units)</dd>"),
            std::string::npos);

  const struct {
    std::vector<std::string> args;
    std::string units;
  } json[] = {
      {{a, fbx, "--columns", "Size", "--file-units", "ft"},
       "\"units\": {\n    \"sizes\": \"mm\",\n    \"assumed\": {\n      \"unit\": \"ft\",\n      "
       "\"paths\": [\n        \"" +
           a + "\"\n      ]\n    },\n    \"rounding\": null\n  },"},
      {{a, fbx, "--columns", "Size", "--per-file"},
       "\"units\": {\n    \"sizes\": \"mm\",\n    \"assumed\": {\n      \"unit\": \"mm\",\n      "
       "\"paths\": [\n        \"" +
           a + "\"\n      ]\n    },\n    \"rounding\": null\n  },"},
      {{fbx, "--columns", "Size", "--units", "in"},
       "\"units\": {\n    \"sizes\": \"in\",\n    \"assumed\": null,\n    \"rounding\": null\n  "
       "},"},
      {{a, "--columns", "Material"},
       "\"units\": {\n    \"sizes\": null,\n    \"assumed\": null,\n    \"rounding\": null\n  },"},
  };
  for (const auto& c : json) {
    std::vector<std::string> args = {"census", "--format", "json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunKitroll(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(c.units), std::string::npos) << r.out;
  }
}

}  // namespace
