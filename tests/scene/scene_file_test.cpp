#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <nlohmann/json.hpp>

#include "scene/byte_text.h"
#include "scene/scene_file.h"

using scene::kMaxSceneDepth;
using scene::LoadSceneFile;
using scene::ParseScene;
using scene::SaveSceneFile;
using scene::Scene;
using scene::SceneNode;
using scene::SerializeScene;

namespace fs = std::filesystem;

namespace {

const Class_ID kAttribCid(0x20241fe9, 0x18884810);

void AddChunk(SceneNode* node, Class_ID cid, std::uint32_t sub, const std::string& data) {
  void* block = HostMalloc(data.size());
  std::memcpy(block, data.data(), data.size());
  node->AddAppDataChunk(cid, UTILITY_CLASS_ID, sub, static_cast<std::uint32_t>(data.size()), block);
}

// One line per node: depth, name, flags and every chunk's key and data in hex, so that
// two scenes compare equal exactly when they hold the same nodes and bytes.
std::string Describe(const Scene& scene) {
  std::ostringstream out;
  scene.ForEach([&](SceneNode& n, int depth) {
    out << depth << ' ' << n.Name() << (n.GroupHead() ? " head" : "")
        << (n.GroupOpen() ? " open" : "") << (n.IsGroupMember() ? " member" : "");
    for (const auto& c : n.Chunks()) {
      out << " [" << c.chunk.classID.PartA() << ',' << c.chunk.classID.PartB() << ','
          << c.chunk.superClassID << ',' << c.chunk.subID << ':'
          << scene::BytesToHex(std::string(static_cast<const char*>(c.chunk.data), c.chunk.length))
          << ']';
    }
    out << '\n';
  });
  return out.str();
}

// A chain of `levels` nodes, each the only child of the one before.
std::string Chain(int levels) {
  std::string text = "{\"nodes\":";
  for (int i = 0; i < levels; ++i) text += "[{\"name\":\"N\",\"children\":";
  text += "[]";
  for (int i = 0; i < levels; ++i) text += "}]";
  return text + "}";
}

void BuildWorkshopScene(Scene& scene) {
  SceneNode* chair = scene.AddNode("Chair01");
  chair->SetGroupHead(true);
  AddChunk(chair, kAttribCid, 1, std::string("oak\0", 4));
  AddChunk(chair, kAttribCid, 2, std::string("\0", 1));
  scene.AddNode("Leg01", chair);
  SceneNode* back = scene.AddNode("Back01", chair);
  back->SetGroupHead(true);
  back->SetGroupOpen(true);
  SceneNode* slat = scene.AddNode("Slat01", back);
  // Bytes that only the hex form can carry: no final NUL, an inner NUL, high bytes.
  AddChunk(slat, Class_ID(1, 2), 0, std::string("\x00\xff\x80z", 4));
  AddChunk(slat, Class_ID(1, 2), 7, std::string());
  SceneNode* lamp = scene.AddNode("Lamp \"A\"\\\xe9");
  SceneNode* bulb = scene.AddNode("Bulb01", lamp);
  AddChunk(bulb, kAttribCid, 0xffffffffu, std::string("caf\xe9\n\tline\0two\0", 15));
  scene.AddNode("Table01");
}

class SceneFileDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kit_scene_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The names in `folder`, sorted, links as "name -> target".
  static std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
      std::string name = e.path().filename().string();
      if (e.is_symlink()) name += " -> " + fs::read_symlink(e.path()).string();
      names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

}  // namespace

TEST(SceneFileRoundTrip, GroupsOpenGroupsLinkedChildrenAndBothChunkFormsSurvive) {
  Scene original;
  BuildWorkshopScene(original);
  const std::string text = SerializeScene(original);

  Scene loaded;
  loaded.AddNode("Stale01");
  std::string error;
  ASSERT_TRUE(ParseScene(text, "round.json", loaded, error)) << error;
  EXPECT_EQ(Describe(loaded), Describe(original));
  EXPECT_EQ(SerializeScene(loaded), text);
  EXPECT_EQ(loaded.FindByName("Stale01"), nullptr);

  // The writer picks "text" exactly for data that is non-empty and ends with a NUL.
  EXPECT_NE(text.find("\"text\": \"oak\""), std::string::npos);
  EXPECT_NE(text.find("\"subId\": 2, \"text\": \"\""), std::string::npos);
  EXPECT_NE(text.find("\"bytes\": \"00ff807a\""), std::string::npos);
  EXPECT_NE(text.find("\"subId\": 7, \"bytes\": \"\""), std::string::npos);
  EXPECT_NE(text.find("\"text\": \"caf\xc3\xa9\\n\\tline\\u0000two\""), std::string::npos);
  EXPECT_NE(text.find("\"name\": \"Lamp \\\"A\\\"\\\\\xc3\xa9\""), std::string::npos);
}

TEST(SceneFileRoundTrip, WriterProducesTheDocumentedLayout) {
  Scene scene;
  SceneNode* chair = scene.AddNode("Chair01");
  chair->SetGroupHead(true);
  AddChunk(chair, kAttribCid, 1, std::string("oak\0", 4));
  scene.AddNode("Leg01", chair);
  scene.AddNode("Table01");
  EXPECT_EQ(SerializeScene(scene),
            "{\n"
            "  \"nodes\": [\n"
            "    {\n"
            "      \"name\": \"Chair01\",\n"
            "      \"group\": true,\n"
            "      \"appData\": [\n"
            "        { \"classId\": [539238377, 411584528], \"superClassId\": 4128, "
            "\"subId\": 1, \"text\": \"oak\" }\n"
            "      ],\n"
            "      \"children\": [\n"
            "        {\n"
            "          \"name\": \"Leg01\"\n"
            "        }\n"
            "      ]\n"
            "    },\n"
            "    {\n"
            "      \"name\": \"Table01\"\n"
            "    }\n"
            "  ]\n"
            "}\n");
  Scene empty;
  EXPECT_EQ(SerializeScene(empty), "{\n  \"nodes\": []\n}\n");
}

TEST(SceneFileRoundTrip, ScenesDeeperThanTheReaderTakesStillSerialiseToValidJson) {
  Scene scene;
  SceneNode* n = scene.AddNode("N0");
  for (int i = 1; i < 5000; ++i) n = scene.AddNode("N" + std::to_string(i), n);
  AddChunk(n, kAttribCid, 1, std::string("end\0", 4));
  const nlohmann::json doc = nlohmann::json::parse(SerializeScene(scene));
  const nlohmann::json* node = &doc["nodes"][0];
  int depth = 1;
  while (node->contains("children")) {
    node = &(*node)["children"][0];
    ++depth;
  }
  EXPECT_EQ(depth, 5000);
  EXPECT_EQ((*node)["name"], "N4999");
  EXPECT_EQ((*node)["appData"][0]["text"], "end");
}

TEST(SceneFileParse, HandWrittenFileGivesNodesFlagsAndChunkBytes) {
  const std::string text = R"({"nodes": [
    {"name": "Chair01", "group": true, "children": [
      {"name": "Leg01", "appData": [
        {"classId": [539238377, 411584528], "superClassId": 4128, "subId": 3, "text": "\u00e9t\u00E9"},
        {"classId": [0, 4294967295], "superClassId": 0, "subId": 0, "bytes": "DEADbeef"}]}]},
    {"name": "Lamp01", "open": false, "group": false, "children": [{"name": "Bulb01"}], "appData": []}
  ]})";
  Scene scene;
  std::string error;
  ASSERT_TRUE(ParseScene(text, "hand.json", scene, error)) << error;
  EXPECT_EQ(Describe(scene),
            "0 Chair01 head\n"
            "1 Leg01 member [539238377,411584528,4128,3:e974e900] [0,4294967295,0,0:deadbeef]\n"
            "0 Lamp01\n"
            "1 Bulb01\n");
  AppDataChunk* c = scene.FindByName("Leg01")->GetAppDataChunk(kAttribCid, UTILITY_CLASS_ID, 3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->length, 4u);
  EXPECT_STREQ(static_cast<const char*>(c->data), "\xe9t\xe9");
}

TEST(SceneFileParse, ReloadingGivesFreshHandlesAndEmptiesTheSelection) {
  Scene scene;
  SceneNode* old = scene.AddNode("Box01");
  const NodeHandle oldHandle = old->GetHandle();
  scene.SetSelection({old});
  std::string error;
  ASSERT_TRUE(
      ParseScene(R"({"nodes":[{"name":"Box01"},{"name":"Box02"}]})", "a.json", scene, error))
      << error;
  EXPECT_EQ(scene.Find(oldHandle), nullptr);
  EXPECT_TRUE(scene.Selection().empty());
  for (const auto& n : scene.TopLevel()) EXPECT_NE(n->Handle(), oldHandle);
}

struct MalformedCase {
  const char* label;
  std::string text;
  std::string message;
};

TEST(SceneFileParse, MalformedFilesAreRefusedWithOneMessageAndTheSceneKept) {
  const std::string chunkKey = R"("classId": [1, 2], "superClassId": 3, "subId": 4)";
  // A document whose one node holds one chunk of these members.
  auto oneChunk = [](const std::string& members) {
    return R"({"nodes": [{"name": "A", "appData": [{)" + members + "}]}]}";
  };
  const std::vector<MalformedCase> cases = {
      {"empty file", "",
       "bad.json:1:1: syntax error while parsing value - unexpected end of input; expected '[', "
       "'{', or a literal"},
      {"bad literal", "{\"nodes\": [\n  {\"name\": \"A\", \"group\": ture}]}",
       "bad.json:2:27: syntax error while parsing value - invalid literal"},
      {"trailing text", R"({"nodes": []} x)", "bad.json:1:15: text after the end of the document"},
      {"text after a NUL after the document", std::string("{\"nodes\": []}\n\0{\"x\": 1}", 23),
       "bad.json:2:1: text after the end of the document"},
      {"a NUL alone after the document", std::string("{\"nodes\": []}\0", 14),
       "bad.json:1:14: text after the end of the document"},
      {"a NUL between values", std::string("{\"nodes\": [\0]}", 14),
       "bad.json:1:12: NUL byte (U+0000); inside a string it is written \\u0000"},
      {"a NUL inside a name", std::string("{\"nodes\": [{\"name\": \"A\0B\"}]}", 28),
       "bad.json:1:23: NUL byte (U+0000); inside a string it is written \\u0000"},
      {"top level array", R"([])", "bad.json: top level: expected an object with \"nodes\""},
      {"no nodes", R"({})", "bad.json: nodes: required member is missing"},
      {"unknown top member", R"({"nodes": [], "version": 2})", "bad.json: version: unknown member"},
      {"nodes not array", R"({"nodes": {}})", "bad.json: nodes: expected an array"},
      {"node not object", R"({"nodes": [{"name": "A"}, "B"]})",
       "bad.json: nodes[1]: expected an object"},
      {"name missing", R"({"nodes": [{"group": true}]})",
       "bad.json: nodes[0].name: required member is missing"},
      {"name empty", R"({"nodes": [{"name": "A", "children": [{"name": ""}]}]})",
       "bad.json: nodes[0].children[0].name: must not be empty"},
      {"name not string", R"({"nodes": [{"name": 7}]})",
       "bad.json: nodes[0].name: expected a string"},
      {"name with NUL", R"({"nodes": [{"name": "A\u0000B"}]})",
       "bad.json: nodes[0].name: must not contain U+0000"},
      {"name beyond 8 bits", R"({"nodes": [{"name": "Box\u20ac1"}]})",
       "bad.json: nodes[0].name: character U+20AC at index 3 is outside U+0000..U+00FF"},
      {"unknown node member", R"({"nodes": [{"name": "A", "colour": "red"}]})",
       "bad.json: nodes[0].colour: unknown member"},
      {"member twice", R"({"nodes": [{"name": "A", "name": "B"}]})",
       "bad.json: nodes[0].name: member appears twice"},
      {"group not bool", R"({"nodes": [{"name": "A", "group": 1}]})",
       "bad.json: nodes[0].group: expected true or false"},
      {"open not bool", R"({"nodes": [{"name": "A", "open": "yes"}]})",
       "bad.json: nodes[0].open: expected true or false"},
      {"children not array", R"({"nodes": [{"name": "A", "children": {}}]})",
       "bad.json: nodes[0].children: expected an array"},
      {"appData not array", R"({"nodes": [{"name": "A", "appData": null}]})",
       "bad.json: nodes[0].appData: expected an array"},
      {"chunk not object", R"({"nodes": [{"name": "A", "appData": [[]]}]})",
       "bad.json: nodes[0].appData[0]: expected an object"},
      {"chunk without data", R"({"nodes": [{"name": "A", "appData": [{)" + chunkKey + "}]}]}",
       "bad.json: nodes[0].appData[0]: needs \"text\" or \"bytes\""},
      {"chunk with both",
       R"({"nodes": [{"name": "A", "appData": [{)" + chunkKey + R"(, "text": "", "bytes": ""}]}]})",
       "bad.json: nodes[0].appData[0]: has both \"text\" and \"bytes\""},
      {"class id missing",
       R"({"nodes": [{"name": "A", "appData": [{"superClassId": 3, "subId": 4, "text": ""}]}]})",
       "bad.json: nodes[0].appData[0].classId: required member is missing"},
      {"class id of one",
       R"({"nodes": [{"name": "A", "appData": [{"classId": [1], "superClassId": 3, "subId": 4, "text": ""}]}]})",
       "bad.json: nodes[0].appData[0].classId: expected an array of two unsigned 32-bit integers"},
      {"class id part too big",
       R"({"nodes": [{"name": "A", "appData": [{"classId": [1, 4294967296], "superClassId": 3, "subId": 4, "text": ""}]}]})",
       "bad.json: nodes[0].appData[0].classId[1]: must be an unsigned 32-bit integer"},
      {"super class negative",
       R"({"nodes": [{"name": "A", "appData": [{"classId": [1, 2], "superClassId": -1, "subId": 4, "text": ""}]}]})",
       "bad.json: nodes[0].appData[0].superClassId: must be an unsigned 32-bit integer"},
      {"sub id fraction",
       R"({"nodes": [{"name": "A", "appData": [{"classId": [1, 2], "superClassId": 3, "subId": 4.0, "text": ""}]}]})",
       "bad.json: nodes[0].appData[0].subId: must be an unsigned 32-bit integer"},
      {"sub id missing",
       R"({"nodes": [{"name": "A", "appData": [{"classId": [1, 2], "superClassId": 3, "text": ""}]}]})",
       "bad.json: nodes[0].appData[0].subId: required member is missing"},
      {"unknown chunk member",
       R"({"nodes": [{"name": "A", "appData": [{)" + chunkKey + R"(, "text": "", "size": 1}]}]})",
       "bad.json: nodes[0].appData[0].size: unknown member"},
      {"text beyond 8 bits",
       R"({"nodes": [{"name": "A", "appData": [{)" + chunkKey + R"(, "text": "a\u0100"}]}]})",
       "bad.json: nodes[0].appData[0].text: character U+0100 at index 1 is outside U+0000..U+00FF"},
      {"text not string",
       R"({"nodes": [{"name": "A", "appData": [{)" + chunkKey + R"(, "text": 5}]}]})",
       "bad.json: nodes[0].appData[0].text: expected a string"},
      {"odd hex",
       R"({"nodes": [{"name": "A", "appData": [{)" + chunkKey + R"(, "bytes": "abc"}]}]})",
       "bad.json: nodes[0].appData[0].bytes: odd number of hex digits"},
      {"bad hex digit",
       R"({"nodes": [{"name": "A", "appData": [{)" + chunkKey + R"(, "bytes": "0g"}]}]})",
       "bad.json: nodes[0].appData[0].bytes: character at index 1 is not a hex digit"},
      {"bytes not string",
       R"({"nodes": [{"name": "A", "appData": [{)" + chunkKey + R"(, "bytes": [0]}]}]})",
       "bad.json: nodes[0].appData[0].bytes: expected a string of hex digits"},
      {"same chunk key twice",
       R"({"nodes": [{"name": "A", "appData": [{)" + chunkKey + R"(, "text": "x"}, {)" + chunkKey +
           R"(, "bytes": ""}]}]})",
       "bad.json: nodes[0].appData[1]: same key as appData[0]"},
      {"nodes too deep", "{\"nodes\":[{\"name\":\"A\"}," + Chain(kMaxSceneDepth + 1).substr(10),
       "bad.json: nodes[1]: nodes nested deeper than 1000 levels"},
      {"children 100000 deep", Chain(100000),
       "bad.json: nodes[0]: nodes nested deeper than 1000 levels"},
      {"arrays deep inside a name", "{\"nodes\": [{\"name\": " + std::string(100000, '[') + "}",
       "bad.json: nodes[0].name: expected a string"},
      {"unknown member holding deep arrays",
       "{\"nodes\": [], \"x\": " + std::string(100000, '[') + "}", "bad.json: x: unknown member"},
      {"class id part beyond a double",
       oneChunk(R"("classId": [1, 1e999], "superClassId": 3, "subId": 4, "text": "")"),
       "bad.json: nodes[0].appData[0].classId[1]: must be an unsigned 32-bit integer"},
      {"sub id beyond 64 bits",
       oneChunk(
           R"("classId": [1, 2], "superClassId": 3, "subId": 18446744073709551616, "text": "")"),
       "bad.json: nodes[0].appData[0].subId: must be an unsigned 32-bit integer"},
      {"name beyond a double", R"({"nodes": [{"name": -1e400}]})",
       "bad.json: nodes[0].name: expected a string"},
      {"class id of three",
       oneChunk(R"("classId": [1, 2, 3], "superClassId": 3, "subId": 4, "text": "")"),
       "bad.json: nodes[0].appData[0].classId: expected an array of two unsigned 32-bit integers"},
      {"member twice at top level", R"({"nodes": [], "nodes": []})",
       "bad.json: nodes: member appears twice"},
      {"chunk member twice", oneChunk(chunkKey + R"(, "subId": 5, "text": "")"),
       "bad.json: nodes[0].appData[0].subId: member appears twice"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.label);
    Scene scene;
    SceneNode* kept = scene.AddNode("Keep01");
    scene.SetSelection({kept});
    std::string error;
    EXPECT_FALSE(ParseScene(c.text, "bad.json", scene, error));
    EXPECT_EQ(error, c.message);
    ASSERT_EQ(scene.NodeCount(), 1u);
    EXPECT_EQ(scene.TopLevel()[0].get(), kept);
    EXPECT_EQ(scene.Selection().size(), 1u);
  }
}

TEST(SceneFileParse, DepthLimitIsExactAndLargeFilesLoad) {
  Scene scene;
  std::string error;
  ASSERT_TRUE(ParseScene(Chain(kMaxSceneDepth), "deep.json", scene, error)) << error;
  EXPECT_EQ(scene.NodeCount(), static_cast<std::size_t>(kMaxSceneDepth));
  EXPECT_FALSE(ParseScene(Chain(kMaxSceneDepth + 1), "deep.json", scene, error));
  EXPECT_EQ(error, "deep.json: nodes[0]: nodes nested deeper than 1000 levels");

  // The deepest allowed node can still carry chunks.
  std::string deepChunk = Chain(kMaxSceneDepth);
  deepChunk.replace(
      deepChunk.find("[]"), 2,
      R"([], "appData": [{"classId": [1, 2], "superClassId": 3, "subId": 4, "text": "x"}])");
  EXPECT_TRUE(ParseScene(deepChunk, "deep.json", scene, error)) << error;

  std::string wide = "{\"nodes\": [";
  for (int i = 0; i < 100000; ++i) wide += "{\"name\": \"Box" + std::to_string(i) + "\"},";
  wide.back() = ']';
  ASSERT_TRUE(ParseScene(wide + "}", "wide.json", scene, error)) << error;
  EXPECT_EQ(scene.NodeCount(), 100000u);
}

TEST_F(SceneFileDir, SavedFileLoadsBackAndLeavesNoTemporary) {
  Scene original;
  BuildWorkshopScene(original);
  const fs::path file = dir_ / "scene.json";
  Write(file, "old");
  std::string error;
  ASSERT_TRUE(SaveSceneFile(file.string(), original, error)) << error;
  EXPECT_EQ(Read(file), SerializeScene(original));
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"scene.json"});

  Scene loaded;
  ASSERT_TRUE(LoadSceneFile(file.string(), loaded, error)) << error;
  EXPECT_EQ(Describe(loaded), Describe(original));
}

TEST_F(SceneFileDir, LoadNamesTheFileThatCannotBeReadOrParsed) {
  Scene scene;
  std::string error;
  const std::string missing = (dir_ / "missing.json").string();
  EXPECT_FALSE(LoadSceneFile(missing, scene, error));
  EXPECT_EQ(error, missing + ": does not exist");
  EXPECT_FALSE(LoadSceneFile((dir_ / "nowhere" / "x.json").string(), scene, error));
  EXPECT_EQ(error, (dir_ / "nowhere" / "x.json").string() + ": does not exist");
  EXPECT_FALSE(LoadSceneFile(dir_.string(), scene, error));
  EXPECT_EQ(error, dir_.string() + ": is a folder");

  const std::string broken = (dir_ / "broken.json").string();
  Write(broken, "{\"nodes\": [}");
  EXPECT_FALSE(LoadSceneFile(broken, scene, error));
  EXPECT_EQ(error.rfind(broken + ":1:12: syntax error", 0), 0u) << error;
}

TEST_F(SceneFileDir, FailedSaveReportsAndKeepsTheOldFile) {
  Scene scene;
  BuildWorkshopScene(scene);
  const fs::path old = dir_ / "old.json";
  Write(old, "old contents");
  const fs::path plainFile = dir_ / "plain";
  Write(plainFile, "x");
  // The target is a folder, so writing succeeds and the rename fails.
  const fs::path folder = dir_ / "folder.json";
  fs::create_directories(folder / "inside");
  const std::vector<std::string> before = Listing(dir_);

  struct Case {
    fs::path target;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {plainFile / "scene.json", "cannot create a temporary file beside it: "},
      {dir_ / "no" / "such" / "scene.json", "cannot create a temporary file beside it: "},
      {folder, "cannot replace it: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.string());
    std::string error;
    EXPECT_FALSE(SaveSceneFile(c.target.string(), scene, error));
    const std::string head = c.target.string() + ": not saved: " + c.failure;
    EXPECT_EQ(error.rfind(head, 0), 0u) << error;
    EXPECT_GT(error.size(), head.size()) << "no reason given";
  }
  EXPECT_EQ(Listing(dir_), before);
  EXPECT_EQ(Listing(folder), std::vector<std::string>{"inside"});

  // A scene too deep to load again is not written over a good file either.
  Scene deep;
  SceneNode* n = deep.AddNode("N");
  for (int i = 1; i <= kMaxSceneDepth; ++i) n = deep.AddNode("N", n);
  std::string error;
  EXPECT_FALSE(SaveSceneFile(old.string(), deep, error));
  EXPECT_EQ(
      error,
      old.string() + ": not saved: nodes nested deeper than 1000 levels could not be loaded again");
  EXPECT_EQ(Read(old), "old contents");
}

#ifndef _WIN32
TEST_F(SceneFileDir, WriteFailingMidwayKeepsTheOldFileAndRemovesTheTemporary) {
  const fs::path file = dir_ / "scene.json";
  // A small scene fails only when the buffered text is flushed on close, a large one
  // already while it is written.
  for (int nodes : {20, 1000}) {
    SCOPED_TRACE(nodes);
    Scene scene;
    for (int i = 0; i < nodes; ++i) scene.AddNode("Box" + std::to_string(i));
    Write(file, "old contents");

    // A file size limit makes the write fail after its first bytes, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool savedOk = SaveSceneFile(file.string(), scene, error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(savedOk);
    EXPECT_EQ(error, file.string() + ": not saved: cannot write it: File too large");
    EXPECT_EQ(Read(file), "old contents");
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"scene.json"});
  }
}

// Neither a planted temporary name nor a link at the target lets a save write elsewhere.
TEST_F(SceneFileDir, SaveNeverWritesThroughALink) {
  Scene scene;
  BuildWorkshopScene(scene);
  Write(dir_ / "victim.txt", "victim");
  Write(dir_ / "target.json", "old contents");
  fs::create_symlink("victim.txt", dir_ / "target.json.tmp");
  fs::create_symlink("victim.txt", dir_ / "linked.json");
  std::string error;
  ASSERT_TRUE(SaveSceneFile((dir_ / "target.json").string(), scene, error)) << error;
  ASSERT_TRUE(SaveSceneFile((dir_ / "linked.json").string(), scene, error)) << error;
  EXPECT_EQ(Read(dir_ / "victim.txt"), "victim");
  EXPECT_EQ(Read(dir_ / "target.json"), SerializeScene(scene));
  EXPECT_EQ(Read(dir_ / "linked.json"), SerializeScene(scene));
  EXPECT_EQ(Listing(dir_),
            (std::vector<std::string>{"linked.json", "target.json", "target.json.tmp -> victim.txt",
                                      "victim.txt"}));
}

// A FIFO, a socket or a device in the target's place is no file to replace: the save fails
// and leaves it, as it must leave /dev/null.
TEST_F(SceneFileDir, SaveNeverReplacesAFifoOrASocket) {
  Scene scene;
  BuildWorkshopScene(scene);
  const fs::path fifo = dir_ / "fifo.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path socketPath = dir_ / "socket.json";
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const std::vector<std::string> before = Listing(dir_);
  for (const fs::path& target : {fifo, socketPath}) {
    std::string error;
    EXPECT_FALSE(SaveSceneFile(target.string(), scene, error));
    EXPECT_EQ(error, target.string() + ": not saved: cannot replace it: not a regular file");
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_socket(socketPath));
  EXPECT_EQ(Listing(dir_), before);
  close(sock);
}

// A full and a read-only file system, each a small tmpfs mounted in a mount namespace of
// a child process of its own; skipped where mounting is not allowed.
TEST_F(SceneFileDir, SaveOnAFullOrReadOnlyFileSystemKeepsTheOldFile) {
  const fs::path mountPoint = dir_ / "fs";
  fs::create_directories(mountPoint);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      _exit(77);
    Scene scene;
    BuildWorkshopScene(scene);
    const fs::path old = mountPoint / "old.json";
    for (bool full : {true, false}) {
      SCOPED_TRACE(full ? "full" : "read-only");
      if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) _exit(77);
      Write(old, "old contents");
      if (full) {
        // Filled up to the last block.
        std::ofstream filler(mountPoint / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) filler.flush();
      } else {
        mount("tmpfs", mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
      }
      const std::vector<std::string> before = Listing(mountPoint);
      std::string error;
      EXPECT_FALSE(SaveSceneFile(old.string(), scene, error));
      EXPECT_EQ(error, old.string() + ": not saved: " +
                           (full ? "cannot write it: No space left on device"
                                 : "cannot create a temporary file beside it: Read-only file "
                                   "system"));
      EXPECT_EQ(Read(old), "old contents");
      EXPECT_EQ(Listing(mountPoint), before);
      umount(mountPoint.c_str());
    }
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a tmpfs here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the failures above";
}
#endif

TEST(SceneFileSample, WorkshopHoldsTheChairsTablesAndExtras) {
  Scene scene;
  std::string error;
  ASSERT_TRUE(LoadSceneFile(KIT_SAMPLES_DIR "/workshop.json", scene, error)) << error;
  EXPECT_EQ(Describe(scene),
            "0 Chair01 head [539238377,411584528,4128,1:6f616b00]"
            " [539238377,411584528,4128,2:7661726e697368656400]\n"
            "1 Leg01 member\n1 Leg02 member\n1 Leg03 member\n1 Leg04 member\n1 Seat member\n"
            "0 Chair02 head\n"
            "1 Leg05 member\n1 Leg06 member\n1 Leg07 member\n1 Leg08 member\n1 Seat01 member\n"
            "0 Table01 [539238377,411584528,4128,1:70696e6500]\n"
            "0 Table02\n"
            "0 Shelf01 head open\n1 Board01 member\n1 Board02 member\n"
            "0 Lamp01 [1,2,4128,0:0a0b0c]\n1 Bulb01\n"
            "0 Box01\n0 Box02\n0 box03\n");
}
