// Real models of Debian's assimp-testmodels through scene-import's mapping, node by node,
// and the command's refusals: message, exit code, and no output file written or changed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "import/model_import.h"
#include "import_outline.h"
#include "scene/host_text.h"
#include "scene/scene_file.h"

namespace fs = std::filesystem;

using modelimport::ImportModel;
using modelimport::ImportOptions;
using scene::Scene;
using scene::SceneNode;

namespace {

const std::string kModels = KIT_TESTMODELS_DIR;

struct ModelCase {
  const char* file;
  bool groups;
  std::vector<std::string> scene;  // the outline, or empty when the model is refused
  const char* refusal;             // what follows "<path>: " in the message
};

const ModelCase kModelCases[] = {
    // Objects with trailing-digit names, as 3DS keeps them; Box03 was deleted before saving.
    {"3DS/test1.3ds",
     true,
     {"Box01", "Box02", "Box04", "Box05", "Box06", "Box07", "Box08", "Box09", "Box10"},
     nullptr},
    // An object linked to a camera: the camera has no mesh, so it heads a group.
    {"3DS/CameraRollAnimWithChildObject.3ds",
     true,
     {"Box01", "Camera01 [group]", "  Box02"},
     nullptr},
    {"3DS/CameraRollAnimWithChildObject.3ds", false, {"Box01", "Camera01", "  Box02"}, nullptr},
    // Unnamed nodes, numbered in file order; meshes with children only link them.
    {"FBX/cubes_nonames.fbx", true, {"Object01", "  Object02", "Object03", "  Object04"}, nullptr},
    // Cyrillic "Куб1" lies beyond Latin-1 and keeps its UTF-8 bytes.
    {"FBX/cubes_with_names.fbx",
     true,
     {"Cube2",
      "  \xd0\x9a\xd1\x83\xd0\xb1"
      "1",
      "Cube3",
      "  \xd0\x9a\xd1\x83\xd0\xb1"
      "1"},
     nullptr},
    // Without folding, Cube3's child hangs below seven "Cube1_$AssimpFbx$_..." helpers.
    {"FBX/cubes_with_mirroring_and_pivot.fbx",
     true,
     {"Cube2", "  Cube1", "Cube3", "  Cube1"},
     nullptr},
    {"FBX/transparentTest.fbx",
     true,
     {},
     "cannot be imported: FBX-Tokenize (offset 0x23) block offset is out of range"},
    {"OBJ/box.obj", true, {"1"}, nullptr},
    {"invalid/malformed.obj", true, {}, "cannot be imported: OBJ: Invalid face index."},
    // Empties holding samples: three groups of three, then labels.
    {"glTF2/ClearCoat-glTF/ClearCoatTest.gltf",
     true,
     {"R0_SimpleCoatTest [group]", "  BaseLayerSample",          "  ClearCoatSample",
      "  CoatOnlySample",          "R1_PartialCoatTest [group]", "  R1_BaseLayerSample",
      "  R1_ClearCoatSample",      "  R1_CoatOnlySample",        "R2_RoughnessVariations [group]",
      "  R2_BaseLayerSample",      "  R2_ClearCoatSample",       "  R2_CoatOnlySample",
      "R3_BaseNormals [group]",    "  R3_BaseLayerSample",       "  R3_ClearCoatSample",
      "  R3_CoatOnlySample",       "R4_CoatNormals [group]",     "  R4_BaseLayerSample",
      "  R4_ClearCoatSample",      "  R4_CoatOnlySample",        "R5_SharedNormals [group]",
      "  R5_BaseLayerSample",      "  R5_ClearCoatSample",       "  R5_CoatOnlySample",
      "X2_Label_CoatingOnly",      "Y0_Label_SimpleCoating",     "Y1_Label_PartialCoating",
      "Y2_Label_Roughness",        "Y3_Label_BaseNormals",       "Y4_Label_CoatNormals",
      "Y5_Label_SharedNormals",    "X0_Label_BaseLayer",         "X1_Label_Coated"},
     nullptr},
    // The file's one top-level node is the library's root, and stays a node. The reader's ids
    // for unnamed nodes are no names: a node is named by its mesh, else as the host names it.
    {"glTF2/BoxTextured-glTF/BoxTextured.gltf", true, {"Object01 [group]", "  Mesh"}, nullptr},
    // The reader's ids for unnamed meshes are no names either.
    {"glTF2/cameras/Cameras.gltf", true, {"Object01", "Object02", "Object03"}, nullptr},
    // The same in glTF 1.0 and in X: the file's one top-level node (frame) is the root.
    {"glTF/TwoBoxes/TwoBoxes.gltf", true, {"node_1 [group]", "  BottomBox", "  TopBox"}, nullptr},
    {"X/test_cube_text.x", true, {"Root [group]", "  Cube"}, nullptr},
    {"glTF2/TestNoRootNode/SceneWithoutNodes.gltf",
     true,
     {},
     "cannot be imported: the model holds no objects"},
    // Collada nodes by their names, not their ids ("Teapot01-node", "hansong"); an instance of
    // the teapot inside an empty.
    {"Collada/teapot_instancenodes.DAE",
     true,
     {"Teapot01", "whatever [group]", "  Teapot01"},
     nullptr},
    {"Collada/Cinema4D.dae", true, {"Kegel", "Kugel", "W\xfcrfel"}, nullptr},
    // A node without a name, by its id.
    {"Collada/cube_tristrips.dae",
     true,
     {"sceneRoot [group]", "  Collada visual scene group [group]", "    Camera", "    Light",
      "    Box", "    testCamera", "    pointLight1"},
     nullptr},
    // The ASE reader's own node between its root and the file's nodes is not imported.
    {"ASE/anim.ASE", true, {"Box01", "Box02"}, nullptr},
    // Nor are LightWave's pivots above each layer.
    {"LWO/LWO2/hierarchy.lwo",
     true,
     {"RootOfHierarchy", "  ChildOfRoot0", "    GrandChildOfRoot0", "  ChildOfRoot1"},
     nullptr},
    // Cameras only: the reader's stand-in skeleton mesh on the root is not imported.
    {"Collada/cameras.dae", true, {"Camera", "Camera_002", "Camera_003"}, nullptr},
    // The reader counts two children on the root and makes one.
    {"RAW/WithColor.raw", true, {"Hans_Peter2"}, nullptr},
    // Formats that keep their objects on the root itself: the reader's name for it is none, and
    // its first mesh names it where the file names that.
    {"MS3D/twospheres.ms3d", true, {"Object01"}, nullptr},
    {"PLY/cube.ply", true, {"Object01"}, nullptr},
    {"DXF/wuson.dxf", true, {"Meshes"}, nullptr},
    {"SMD/triangle.smd", true, {"Object01", "  TriangleTest0"}, nullptr},
    // B3D's root is the file's first node, whatever it is called.
    {"B3D/WusonBlitz.b3d", true, {"ROOT"}, nullptr},
    // What the readers call what their files leave unnamed: 3DS without a keyframer section,
    // AC3D, trueSpace, 3D GameStudio's groups, LightWave's layers, OBJ's faces before any
    // object, NFF's camera and lights (not its spheres: those are called by what they are).
    {"3DS/fels.3ds", true, {"Object01"}, nullptr},
    {"AC/nosurfaces.ac", true, {"Object01"}, nullptr},
    {"3MF/box.3mf", true, {"Object01"}, nullptr},
    {"COB/spider_4_3.cob", true, {"Object01"}, nullptr},
    {"MDL/MDL7 (3DGS A7)/Sphere_DiffPinkBlueSpec_Alpha90.mdl", true, {"Object01"}, nullptr},
    {"LWO/LWO2/boxuv.lwo", true, {"Object01"}, nullptr},
    {"OBJ/testpoints.obj", true, {"Object01"}, nullptr},
    {"NFF/NFF/WithCamera.nff",
     true,
     {"Object01", "  Object02", "  sphere_0", "  sphere_1", "  sphere_2"},
     nullptr},
};

TEST(ModelImport, RealModelsImportNodeByNode) {
  for (const ModelCase& c : kModelCases) {
    SCOPED_TRACE(std::string(c.file) + (c.groups ? "" : " --no-groups"));
    const std::string path = kModels + "/" + c.file;
    scene::Scene scene;
    scene.AddNode("Before");
    std::string error;
    ImportOptions options;
    options.groups = c.groups;
    const bool imported = ImportModel(path, options, scene, error);
    if (c.refusal != nullptr) {
      EXPECT_FALSE(imported);
      EXPECT_EQ(error, path + ": " + c.refusal);
      EXPECT_EQ(Outline(scene), "Before\n") << "a refused model leaves the scene as it was";
    } else {
      ASSERT_TRUE(imported) << error;
      EXPECT_EQ(Outline(scene), Lines(c.scene));
    }
  }
}

// The 3DS reader passes its file's 8-bit names on as they are: "Box01" as "Böx01" in
// Latin-1, the host's own text, must come over unchanged.
TEST(ModelImport, EightBitNamesOf3dsComeOverAsTheyAre) {
  std::ifstream in(kModels + "/3DS/test1.3ds", std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  for (std::size_t at; (at = bytes.find("Box01")) != std::string::npos;) bytes[at + 1] = '\xf6';
  const fs::path path = fs::path(testing::TempDir()) / "latin1_names.3ds";
  std::ofstream(path, std::ios::binary) << bytes;
  scene::Scene scene;
  std::string error;
  ASSERT_TRUE(ImportModel(path.string(), {}, scene, error)) << error;
  ASSERT_FALSE(scene.TopLevel().empty());
  EXPECT_EQ(scene.TopLevel()[0]->Name(), "B\xf6x01");
  fs::remove(path);
}

TEST(ModelImport, NamesBecomeHostText) {
  const struct {
    std::string utf8, host;
  } cases[] = {
      {"Box01", "Box01"},
      {"Caf\xc3\xa9", "Caf\xe9"},  // é fits Latin-1
      // Куб lies beyond it and keeps its UTF-8, as does a character beyond the BMP
      {"\xd0\x9a\xd1\x83\xd0\xb1\x30\x31", "\xd0\x9a\xd1\x83\xd0\xb1\x30\x31"},
      {"\xf0\x9f\xaa\x91", "\xf0\x9f\xaa\x91"},
      {"Caf\xc3\xa9 \xd0\x9a", "Caf\xc3\xa9 \xd0\x9a"},  // é then stays UTF-8 too
      {"Tab\tCR\rLF\n\x7f", "Tab?CR?LF??"},              // control characters
      {"\xd0\x9a\t", "\xd0\x9a?"},
      {"B\xf6x01", "B\xf6x01"},         // 8-bit text, no UTF-8
      {"\xc0\x80", "\xc0\x80"},         // an overlong form, no UTF-8 either
      {std::string("a\0b", 3), "a?b"},  // the host's text ends at NUL
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(scene::HostName(c.utf8), c.host) << c.utf8;
  EXPECT_EQ(scene::UnnamedObjectName(1), "Object01");
  const struct {
    std::string host, utf8;
  } back[] = {
      {"Caf\xe9", "Caf\xc3\xa9"},                                // Latin-1
      {"\xd0\x9a\xd1\x83\xd0\xb1", "\xd0\x9a\xd1\x83\xd0\xb1"},  // a kept name
      {"\xc3\xa9", "\xc3\x83\xc2\xa9"},              // UTF-8 within Latin-1 is no kept name
      {"\xd0\x9a\xf6", "\xc3\x90\xc2\x9a\xc3\xb6"},  // nor is a text that is not all UTF-8
      {"", ""},
  };
  for (const auto& c : back) EXPECT_EQ(scene::HostTextToUtf8(c.host), c.utf8) << c.host;
  EXPECT_EQ(scene::UnnamedObjectName(99), "Object99");
  EXPECT_EQ(scene::UnnamedObjectName(100), "Object100");
}

class SceneImportCommand : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("scene_import_" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs scene-import with `args` in the folder `in`; returns its exit code, its stderr in
  // `err` and its stdout in `out`.
  int Run(const std::string& args, std::string& err, const fs::path& in = ".",
          std::string* out = nullptr) {
    const fs::path errFile = dir_ / "err.txt", outFile = dir_ / "out.txt";
    const std::string command = "cd '" + in.string() + "' && " + KIT_SCENE_IMPORT + " " + args +
                                " 2>'" + errFile.string() + "' >'" + outFile.string() + "'";
    const int status = std::system(command.c_str());
    err = Read(errFile);
    if (out != nullptr) *out = Read(outFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

TEST_F(SceneImportCommand, RefusesWithReasonAndWritesNothing) {
  const fs::path folder = dir_ / "folder.3ds";
  fs::create_directories(folder);
  const fs::path unknown = dir_ / "notes.xyz";
  std::ofstream(unknown) << "nothing a reader knows\n";
  const std::string missing = (dir_ / "missing.3ds").string();
  const struct {
    std::string model, message;
  } cases[] = {
      {missing, missing + ": does not exist"},
      {folder.string(), folder.string() + ": is a folder"},
      {unknown.string(), unknown.string() +
                             ": cannot be imported: No suitable reader found for the file "
                             "format of file \"" +
                             unknown.string() + "\"."},
      {kModels + "/FBX/transparentTest.fbx",
       kModels + "/FBX/transparentTest.fbx"
                 ": cannot be imported: FBX-Tokenize (offset 0x23) block offset is out of range"},
  };
  const fs::path kept = dir_ / "kept.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    std::ofstream(kept) << "old\n";
    for (const fs::path& out : {dir_ / "new.json", kept}) {
      std::string err;
      EXPECT_EQ(Run("'" + c.model + "' -o '" + out.string() + "'", err), 4);
      EXPECT_EQ(err, "scene-import: " + c.message + "\n");
    }
    EXPECT_FALSE(fs::exists(dir_ / "new.json"));
    EXPECT_EQ(Read(kept), "old\n");
    EXPECT_FALSE(fs::exists(dir_ / "kept.json.tmp"));
  }
  const struct {
    const char* args;
    const char* says;
  } usage[] = {
      {"", "MODEL is required"},
      {"m.obj --time-limit 0", "--time-limit: 0: not a whole number from 1 to 86400"},
      {"m.obj --time-limit 1.5", "--time-limit: 1.5: not a whole number from 1 to 86400"},
      {"m.obj --columns", "--columns"},
      {"m.obj --attributes a.att --columns A", "excludes"},
      {"m.obj --memory-limit -5", "--memory-limit"},
      {"m.obj --memory-limit", "--memory-limit"},
      {"m.obj --columns Wood,wood", "--columns: \"wood\" is given twice"},
      {"m.obj --units", "--units"},
      {"m.obj --units yd", "--units: yd not in {mm,cm,m,in,ft}"},
      {"m.obj --file-units MM", "--file-units: MM not in {mm,cm,m,in,ft}"},
  };
  for (const auto& c : usage) {
    SCOPED_TRACE(c.args);
    std::string err;
    EXPECT_EQ(Run(c.args, err), 2);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("--help"), std::string::npos) << err;
  }
}

// The help goes to stdout with the defaults, and -o - writes the scene there.
TEST_F(SceneImportCommand, HelpAndDashAreStdout) {
  std::string err, out;
  EXPECT_EQ(Run("--help", err, ".", &out), 0);
  EXPECT_EQ(err, "");
  for (const char* says :
       {"--no-groups", "--time-limit S", "(default 60)", "(default 2048)", "Exit codes: 0 done"})
    EXPECT_NE(out.find(says), std::string::npos) << says << " in\n" << out;
  const std::string model = kModels + "/3DS/CameraRollAnimWithChildObject.3ds";
  ASSERT_EQ(Run("'" + model + "' -o -", err, dir_, &out), 0) << err;
  scene::Scene loaded;
  std::string error;
  ASSERT_TRUE(scene::ParseScene(out, "stdout", loaded, error)) << error;
  EXPECT_EQ(Outline(loaded), "Box01\nCamera01 [group]\n  Box02\n");
  EXPECT_FALSE(fs::exists(dir_ / "-"));
  EXPECT_FALSE(fs::exists(dir_ / "CameraRollAnimWithChildObject.json"));
}

// An attribute file is checked as kitroll checks it: lines that are not "ID NAME" are
// named, and a file that gives no attribute is refused before the model is read.
TEST_F(SceneImportCommand, NamesOddAttributeLinesAndRefusesAFileWithoutAny) {
  const std::string model = kModels + "/3DS/test1.3ds";
  const fs::path odd = dir_ / "odd.att", none = dir_ / "none.att";
  std::ofstream(odd) << "1 Material\n7 Colour code\n";
  std::ofstream(none) << "Material\n";
  const fs::path out = dir_ / "test1.json";
  std::string err;
  EXPECT_EQ(
      Run("'" + model + "' --attributes '" + odd.string() + "' -o '" + out.string() + "'", err), 0);
  EXPECT_EQ(err, "scene-import: " + odd.string() + ":2: not ID NAME: read as 7 Colour\n");
  fs::remove(out);
  EXPECT_EQ(
      Run("'" + model + "' --attributes '" + none.string() + "' -o '" + out.string() + "'", err),
      4);
  EXPECT_EQ(err, "scene-import: " + none.string() +
                     ":1: not ID NAME: skipped\nscene-import: " + none.string() +
                     ": no attribute in it: each line is ID NAME, such as \"1 " + "Material\"\n");
  EXPECT_FALSE(fs::exists(out));
}

// A reader that fails is a refusal as any other: exit 4, one line, nothing written.
TEST_F(SceneImportCommand, RefusesAFailingReaderInOneLine) {
  const fs::path hang = dir_ / "hang.ply", crash = dir_ / "crash.lws";
  std::ofstream(hang) << "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n";
  std::ofstream(crash) << "LWSC\n3\nChannel 0\n";
  const std::string huge = kModels + "/invalid/OutOfMemory.off";
  const struct {
    std::string args, message;
  } cases[] = {
      {"'" + hang.string() + "' --time-limit 1",
       hang.string() + ": cannot be imported: the reader did not finish within 1 s"},
      {"'" + crash.string() + "'",
       crash.string() + ": cannot be imported: the reader crashed (segmentation fault)"},
      {"--memory-limit 200 '" + huge + "'",
       huge + ": cannot be imported: the reader ran out of memory (limit 200 MB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    std::string err;
    EXPECT_EQ(Run(c.args + " -o '" + (dir_ / "new.json").string() + "'", err), 4);
    EXPECT_EQ(err, "scene-import: " + c.message + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "new.json"));
  }
}

TEST_F(SceneImportCommand, WritesTheSceneThatLoadsBack) {
  const std::string model = kModels + "/3DS/CameraRollAnimWithChildObject.3ds";
  const fs::path out = dir_ / "scene.json";
  std::string err;
  ASSERT_EQ(Run("'" + model + "' -o '" + out.string() + "'", err), 0) << err;
  EXPECT_EQ(err, "");
  scene::Scene loaded;
  std::string error;
  ASSERT_TRUE(scene::LoadSceneFile(out.string(), loaded, error)) << error;
  EXPECT_EQ(Outline(loaded), "Box01\nCamera01 [group]\n  Box02\n");
  // Without -o, the model's name in the current folder; without groups, linked children.
  ASSERT_EQ(Run("--no-groups '" + model + "'", err, dir_), 0) << err;
  ASSERT_TRUE(
      scene::LoadSceneFile((dir_ / "CameraRollAnimWithChildObject.json").string(), loaded, error))
      << error;
  EXPECT_EQ(Outline(loaded), "Box01\nCamera01\n  Box02\n");
}

// A model with a name the reader cut imports, and the command tells of the name on stderr.
TEST_F(SceneImportCommand, TellsOfCutNamesAndImports) {
  const fs::path model = dir_ / "long.gltf";
  std::ofstream(model) << R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
                             "nodes": [{"name": ")"
                       << std::string(1100, 'n') << "\"}]}";
  const fs::path out = dir_ / "long.json";
  std::string err;
  ASSERT_EQ(Run("'" + model.string() + "' -o '" + out.string() + "'", err), 0) << err;
  EXPECT_EQ(err, "scene-import: " + model.string() +
                     ": a node name was cut at 1023 bytes by the model reader: \"" +
                     std::string(40, 'n') + "...\"\n");
  scene::Scene loaded;
  std::string error;
  ASSERT_TRUE(scene::LoadSceneFile(out.string(), loaded, error)) << error;
  EXPECT_EQ(Outline(loaded), std::string(1023, 'n') + "\n");
}

}  // namespace
