// `-` as an input: a model on standard input, counted as the same file would be, named `-`,
// its copy gone when kitroll ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_kitroll.h"

using kitroll_test::Join;
using kitroll_test::ObjModel;
using kitroll_test::RunKitroll;
using kitroll_test::RunOptions;
using kitroll_test::RunResult;
using kitroll_test::TempFolder;

namespace fs = std::filesystem;

// Each case runs census twice, once with the file piped in as "-" and once with the file named,
// and the named run supplies the expected result. No expected rows are written out here, so what
// is tested is that the two ways in agree, not that the counts are right.
TEST(KitrollStdin, AModelOnStandardInputIsCountedAsItsFileIs) {
  TempFolder dir;
  const std::string models = KIT_TESTMODELS_DIR;
  const std::string obj = dir.Write("legs.obj", ObjModel({"Leg01", "Leg02", "Top"}));
  // One flat triangle, 80 by 30 in the plane z = 0, which gives the length and width columns
  // something to measure.
  const std::string stl = dir.Write("board.stl",
                                    "solid board\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                                    "vertex 80 0 0\nvertex 80 30 0\nendloop\nendfacet\n"
                                    "endsolid board\n");
  // The piped run gets this empty folder as TMPDIR. The check for a leftover copy needs a folder
  // of its own, since dir itself already holds legs.obj and board.stl.
  fs::create_directory(dir.Path() + "/tmp");
  RunOptions options;
  options.environment = {"TMPDIR=" + dir.Path() + "/tmp"};
  struct Case {
    std::string file;
    std::vector<std::string> args;  // after the input
  };
  // All but the last case leave the format to be told from the piped bytes. The OBJ comes twice,
  // so that naming its format with --stdin-format is tried as well; that argument also goes to the
  // named run, which must accept it.
  const std::vector<Case> cases{
      {models + "/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb", {}},
      {models + "/FBX/box.fbx", {"--columns", "size"}},
      {models + "/PLY/cube.ply", {}},
      {models + "/STL/Spider_binary.stl", {}},
      {stl, {"--columns", "length,width"}},
      {obj, {}},
      {obj, {"--stdin-format", "obj", "--format", "csv"}},
  };
  for (const Case& c : cases) {
    options.input = c.file;
    const RunResult piped = RunKitroll(Join({"census", "-"}, c.args), options);
    // Runs without the options, so it has neither the piped input nor the TMPDIR under test.
    const RunResult named = RunKitroll(Join({"census", c.file}, c.args));
    EXPECT_EQ(piped.exitCode, 0) << c.file << ": " << piped.err;
    // What it says of the file, it says of "-".
    std::string said = named.err;
    // Turns "kitroll: /x/legs.obj: ..." into "kitroll: -: ...". Searching from the start each time
    // still ends, because each replacement makes the text shorter.
    for (std::size_t at; (at = said.find(c.file)) != std::string::npos;)
      said.replace(at, c.file.size(), "-");
    EXPECT_EQ(piped.err, said) << c.file;
    EXPECT_EQ(piped.out, named.out) << c.file;
    // Two empty outputs would also be equal, so the comparison above proves nothing without this.
    EXPECT_FALSE(piped.out.empty()) << c.file;
    // Its copy is gone.
    EXPECT_TRUE(fs::is_empty(dir.Path() + "/tmp")) << c.file;
  }
  // Named "-" where its path is shown.
  options.input = obj;
  const RunResult json = RunKitroll({"census", "-", "--per-file", "--format", "json"}, options);
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_NE(json.out.find("\"path\": \"-\""), std::string::npos) << json.out;
  const RunResult listed = RunKitroll({"properties", "-"}, options);
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  // Compared without replacing the path, so properties must print the same for both ways in.
  EXPECT_EQ(listed.out, RunKitroll({"properties", obj}).out);
}

// Exit code 4 goes with an input that was refused, 2 with a command line that is wrong in itself.
// Standard error is compared whole, so a second message or a missing line fails the case too.
TEST(KitrollStdin, WhatCannotComeThroughStandardInputIsRefused) {
  TempFolder dir;
  const std::string obj = dir.Write("legs.obj", ObjModel({"Leg01", "Leg02"}));
  // 2 << 20 is 2,097,152 bytes of filler, well over the limit of 1 MB that its case sets. '#'
  // begins a comment in OBJ.
  const std::string big = dir.Write("big.obj", ObjModel({"Leg01"}) + std::string(2 << 20, '#'));
  fs::create_directory(dir.Path() + "/tmp");
  RunOptions options;
  options.environment = {"TMPDIR=" + dir.Path() + "/tmp"};
  struct Case {
    std::string input;
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  };
  // The cut.glb case holds just the four bytes that open a binary glTF, enough to tell the format
  // but not to read a model. Its run also names a good file, and the exit code is still 4 with one
  // of two inputs refused.
  const std::vector<Case> cases{
      {std::string(KIT_SAMPLES_DIR) + "/bookcase.gltf",
       {"census", "-"},
       4,
       "kitroll: -: a glTF in JSON names its buffers and images as files beside it, which "
       "standard input has none of: pipe a .glb, or name the .gltf file\n"},
      {dir.Write("notes.txt", "shopping list\n"),
       {"census", "-"},
       4,
       "kitroll: -: its format is none that kitroll tells from the first bytes (glb, fbx, obj, "
       "stl, ply): name it with --stdin-format\n"},
      {big,
       {"census", "-", "--memory-limit", "1"},
       4,
       "kitroll: -: larger than --memory-limit (1 MB)\n"},
      // Read as the format asked: the reader's reason names it "-".
      {obj,
       {"census", "-", "--stdin-format", "ply"},
       4,
       "kitroll: -: cannot be imported: Invalid .ply file: Incorrect magic number (expected "
       "'ply' or 'PLY').\n"},
      {obj, {"census", "-", "-"}, 2, "kitroll: - is given twice: standard input is read once\n"},
      {obj,
       {"census", "-", "--stdin-format", "gltf"},
       2,
       "kitroll: --stdin-format: gltf not in {glb,fbx,obj,stl,ply}\n"
       "Run with --help for more information.\n"},
      // The other inputs are counted.
      {dir.Write("cut.glb", "glTF"),
       {"census", "-", obj},
       4,
       "kitroll: -: cannot be imported: No suitable reader found for the file format of file "
       "\"-\".\n"
       "kitroll: 1 of 2 inputs refused\n"},
  };
  for (const Case& c : cases) {
    options.input = c.input;
    const RunResult r = RunKitroll(c.args, options);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.err;
    EXPECT_EQ(r.err, c.err);
    // A refusal must leave no copy behind either, whether it came before or after the input was
    // read.
    EXPECT_TRUE(fs::is_empty(dir.Path() + "/tmp")) << c.err;
  }
}

// The commands that read files only say so of "-", rather than that "-" does not exist, and
// read nothing.
TEST(KitrollStdin, CommandsThatReadFilesOnlySaySoOfTheDash) {
  TempFolder dir;
  // The same file is both piped in and present under the name "-", so neither a missing file nor
  // empty input can be the cause of the refusal.
  const std::string saved = dir.Write("-", "Leg\t2\r\n");
  const std::string stock = dir.Write("stock.csv", "material,kind,thickness,length,width\n");
  RunOptions options;
  options.folder = dir.Path();
  options.input = saved;
  struct Case {
    std::vector<std::string> args;
    std::string reads;
  };
  // The dash is tried on either side of diff. a.json is never written, and as standard error is
  // compared whole, merge must speak of the dash alone and not of the missing file.
  const std::vector<Case> cases{
      {{"diff", "-", "./-"},
       "diff reads its two sides (saved censuses, models, scene files, folders) from files"},
      {{"diff", "./-", "-"},
       "diff reads its two sides (saved censuses, models, scene files, folders) from files"},
      {{"merge", "a.json", "-"}, "merge reads censuses from files"},
      {{"cut", "-", "--stock", stock}, "cut reads models from files"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunKitroll(c.args, options);
    EXPECT_EQ(r.exitCode, 2) << c.reads;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kitroll: -: kitroll " + c.reads +
                         ", not from standard input; a file named - is ./-\n"
                         "Run with --help for more information.\n");
  }
}
