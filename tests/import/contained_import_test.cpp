// ImportModel's reader process: a reader that hangs, runs out of memory, crashes or
// nests too deep costs one refused file, its process is never left behind, and what it
// sends back is the scene that reading in this process makes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "import/model_import.h"
#include "scene/scene_file.h"

namespace fs = std::filesystem;

using modelimport::ImportModel;
using modelimport::ImportOptions;
using scene::Scene;

namespace {

const std::string kModels = KIT_TESTMODELS_DIR;

std::string Write(const std::string& name, const std::string& bytes) {
  const fs::path path = fs::path(testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

std::string NestedCollada(int depth) {
  std::string nodes;
  for (int i = 0; i < depth; ++i) nodes += "<node name=\"N\">";
  for (int i = 0; i < depth; ++i) nodes += "</node>";
  return "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/"
         "COLLADASchema\" version=\"1.4.1\">\n<library_visual_scenes><visual_scene id=\"s\">" +
         nodes +
         "</visual_scene></library_visual_scenes>\n<scene><instance_visual_scene "
         "url=\"#s\"/></scene></COLLADA>\n";
}

ImportOptions SizesAsked() {
  ImportOptions options;
  options.attributes = {{"Size", 1}};
  return options;
}

// The children of the calling thread: its reader process, if one runs.
std::string ThreadChildren() {
  std::ifstream in("/proc/thread-self/children");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ContainedImport, AFailingReaderCostsOneFile) {
  const struct {
    std::string path;
    ImportOptions options;
    std::string reason;
    bool readerStays;  // a refusal of its own, not its end
  } cases[] = {
      // The PLY reader looks for its header's end for good.
      {Write("no_end_header.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n"),
       {true, {1, 2048}, {}, false},
       "cannot be imported: the reader did not finish within 1 s",
       false},
      {kModels + "/invalid/OutOfMemory.off",
       {true, {60, 256}, {}, false},
       "cannot be imported: the reader ran out of memory (limit 256 MB)",
       false},
      // The LWS reader takes an envelope before any object for one of an object.
      {Write("channel_first.lws", "LWSC\n3\nChannel 0\n"),
       {},
       "cannot be imported: the reader crashed (segmentation fault)",
       false},
      // The Collada reader recurses per level; the scene file takes 1000 of them.
      {Write("nested.dae", NestedCollada(10000)), {}, "nodes nested deeper than 1000 levels", true},
      // Also where sizes are asked for, which would measure each node's whole subtree.
      {Write("nested-sizes.dae", NestedCollada(10000)), SizesAsked(),
       "nodes nested deeper than 1000 levels", true},
  };
  const std::string good = kModels + "/3DS/CameraRollAnimWithChildObject.3ds";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    scene::Scene scene;
    scene.AddNode("Before");
    std::string error;
    EXPECT_FALSE(ImportModel(c.path, c.options, scene, error));
    EXPECT_EQ(error, c.path + ": " + c.reason);
    EXPECT_EQ(scene.NodeCount(), 1u);
    EXPECT_EQ(ThreadChildren().empty(), !c.readerStays) << "an ended reader is gone at once";
    // The next file has a reader again.
    ASSERT_TRUE(ImportModel(good, c.options, scene, error)) << error;
    EXPECT_EQ(scene.NodeCount(), 3u);
  }
}

TEST(ContainedImport, TheSceneComesBackAsReadInProcess) {
  // Formats of every kind of name: 8-bit 3DS names, UTF-8 beyond Latin-1, unnamed nodes,
  // groups.
  for (const char* file :
       {"3DS/test1.3ds", "FBX/cubes_with_names.fbx", "FBX/cubes_nonames.fbx",
        "glTF2/ClearCoat-glTF/ClearCoatTest.gltf", "Collada/teapot_instancenodes.DAE",
        "MS3D/twospheres.ms3d", "BLEND/box.blend", "X/test.x", "OBJ/spider.obj"}) {
    SCOPED_TRACE(file);
    const std::string path = kModels + "/" + file;
    for (bool groups : {true, false}) {
      ImportOptions options;
      options.groups = groups;
      scene::Scene contained, direct;
      std::string error;
      ASSERT_TRUE(ImportModel(path, options, contained, error)) << error;
      ASSERT_TRUE(modelimport::ReadModel(path, options, direct, error)) << error;
      EXPECT_EQ(scene::SerializeScene(contained), scene::SerializeScene(direct));
    }
  }
}

TEST(ContainedImport, ThreadsReadAtOnceEachWithItsOwnReader) {
  const std::string crash = Write("threads_crash.lws", "LWSC\n3\nChannel 0\n");
  const std::vector<std::string> files = {kModels + "/3DS/test1.3ds", crash,
                                          kModels + "/OBJ/box.obj", kModels + "/PLY/cube.ply"};
  std::vector<std::string> outcomes(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < outcomes.size(); ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round)
        for (const std::string& file : files) {
          scene::Scene scene;
          std::string error;
          outcomes[t] += ImportModel(file, {}, scene, error)
                             ? std::to_string(scene.NodeCount()) + " nodes\n"
                             : error + "\n";
        }
    });
  for (std::thread& t : threads) t.join();
  std::string round = "9 nodes\n" + crash +
                      ": cannot be imported: the reader crashed (segmentation fault)\n"
                      "1 nodes\n1 nodes\n";
  for (const std::string& o : outcomes) EXPECT_EQ(o, round + round + round);
  // Each thread's reader ended with its thread; this one's may wait for its next file.
  const std::string own = ThreadChildren();
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state;
    pid_t parent = 0;
    if ((stat >> pid >> name >> state >> parent) && own.find(pid + " ") == std::string::npos) {
      EXPECT_NE(parent, getpid()) << name;
    }
  }
}

// A pipe that the caller opened without close-on-exec still ends when the caller closes
// it: the reader started meanwhile holds no end of it.
TEST(ContainedImport, TheReaderHoldsNoDescriptorOfTheCaller) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::thread([&ends] {
    scene::Scene scene;
    std::string error;
    EXPECT_TRUE(ImportModel(kModels + "/OBJ/box.obj", {}, scene, error)) << error;
    close(ends[1]);
    pollfd end = {ends[0], POLLIN, 0};
    EXPECT_EQ(poll(&end, 1, 0), 1);
    EXPECT_NE(end.revents & POLLHUP, 0);
  }).join();
  close(ends[0]);
}

// A reader whose parent is killed ends with it.
TEST(ContainedImport, NoReaderOutlivesItsParent) {
  const std::string hang =
      Write("orphan.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n");
  const pid_t importer = fork();
  if (importer == 0) {
    execl(KIT_SCENE_IMPORT, KIT_SCENE_IMPORT, hang.c_str(), "-o", "/dev/null", nullptr);
    _exit(127);
  }
  const std::string children =
      "/proc/" + std::to_string(importer) + "/task/" + std::to_string(importer) + "/children";
  pid_t reader = 0;
  for (int i = 0; i < 500 && reader == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream(children) >> reader;
  }
  ASSERT_NE(reader, 0) << "scene-import started no reader";
  kill(importer, SIGKILL);
  waitpid(importer, nullptr, 0);
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream stat("/proc/" + std::to_string(reader) + "/stat");
    std::string pid, name, state;
    gone = !(stat >> pid >> name >> state) || state == "Z";
  }
  EXPECT_TRUE(gone) << "the reader " << reader << " outlived scene-import";
  if (!gone) kill(reader, SIGKILL);
}

}  // namespace
