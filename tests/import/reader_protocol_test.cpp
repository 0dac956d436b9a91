// The reader process's messages and the words for its ends, without a process.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "import/reader_end.h"
#include "import/reader_protocol.h"
#include "import/shape_chunks.h"
#include "import/scene_wire.h"
#include "scene/scene_file.h"

using modelimport::FrameState;
using modelimport::ReadReply;
using modelimport::ReadStatus;

namespace {

TEST(ReaderProtocol, MessagesCarryAnyBytes) {
  const std::string path = std::string("/tmp/odd \xf6 :,9\n", 13) + std::string(1, '\0') + "x";
  modelimport::ReadRequest request{path, {}};
  request.options.groups = false;
  modelimport::ReadRequest back;
  ASSERT_TRUE(modelimport::DecodeRequest(modelimport::EncodeRequest(request), back));
  EXPECT_EQ(back.path, path);
  EXPECT_FALSE(back.options.groups);
  EXPECT_TRUE(back.options.attributes.empty());
  EXPECT_FALSE(back.options.listProperties);
  EXPECT_FALSE(back.options.shapes);

  EXPECT_EQ(back.options.units, modelimport::LengthUnit::kMillimetre);
  EXPECT_EQ(back.options.fileUnits, modelimport::LengthUnit::kMillimetre);
  EXPECT_EQ(back.options.nameBy, "");

  // The attribute table, the listing, the shapes, the units and the naming property travel;
  // the limits are the reader's own.
  request.options.attributes = {{"Material", 1}, {std::string("S\xe4\0,", 4), -32768}, {"", 7}};
  request.options.listProperties = true;
  request.options.shapes = true;
  request.options.units = modelimport::LengthUnit::kFoot;
  request.options.fileUnits = modelimport::LengthUnit::kInch;
  request.options.nameBy = "mesh";
  ASSERT_TRUE(modelimport::DecodeRequest(modelimport::EncodeRequest(request), back));
  EXPECT_EQ(back.options.nameBy, "mesh");
  EXPECT_EQ(back.options.units, modelimport::LengthUnit::kFoot);
  EXPECT_EQ(back.options.fileUnits, modelimport::LengthUnit::kInch);
  ASSERT_EQ(back.options.attributes.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.options.attributes[i].name, request.options.attributes[i].name);
    EXPECT_EQ(back.options.attributes[i].id, request.options.attributes[i].id);
  }
  EXPECT_TRUE(back.options.listProperties);
  EXPECT_TRUE(back.options.shapes);
  EXPECT_FALSE(back.options.rounding.Rounds());

  // The sizes' rounding travels too: a step, or inch fractions.
  ASSERT_TRUE(modelimport::StepFault("1/16", request.options.rounding).empty());
  ASSERT_TRUE(modelimport::DecodeRequest(modelimport::EncodeRequest(request), back));
  EXPECT_EQ(back.options.rounding.step, "1/16");
  EXPECT_EQ(back.options.rounding.value, 0.0625);
  EXPECT_EQ(back.options.rounding.decimals, 4);
  request.options.rounding = {};
  request.options.rounding.fractions = 32;
  request.options.units = modelimport::LengthUnit::kInch;
  ASSERT_TRUE(modelimport::DecodeRequest(modelimport::EncodeRequest(request), back));
  EXPECT_EQ(back.options.rounding.fractions, 32u);
  EXPECT_EQ(back.options.rounding.step, "");

  const ReadReply replies[] = {
      {ReadStatus::kImported, "{\"nodes\":[{\"name\":\"B\\u00f6x\"}]}", {"a,1:", "", "w"}},
      {ReadStatus::kImported, "{}", {"w"}, true},
      {ReadStatus::kImported, "{}", {}, false, {"Material", "", "a,1:"}},
      {ReadStatus::kRefused, "m.obj: cannot be imported: 3:x,", {}},
      {ReadStatus::kUnrecognised, "m.xml: cannot be imported: No suitable reader found", {}},
      {ReadStatus::kOutOfMemory, "", {}},
  };
  for (const ReadReply& reply : replies) {
    ReadReply decoded;
    ASSERT_TRUE(modelimport::DecodeReply(modelimport::EncodeReply(reply), decoded));
    EXPECT_EQ(decoded.status, reply.status);
    EXPECT_EQ(decoded.text, reply.text);
    EXPECT_EQ(decoded.warnings, reply.warnings);
    EXPECT_EQ(decoded.unitAssumed, reply.unitAssumed);
    EXPECT_EQ(decoded.propertyNames, reply.propertyNames);
  }
  ReadReply decoded;
  for (const char* broken : {"", "3:abc,", "7:unknown,0:,", "8:imported,",
                             "8:imported,0:,1:", "8:imported,0:,", "8:imported,0:,5:maybe,",
                             "8:imported,0:,10:unit named,", "8:imported,0:,10:unit named,2:0x,"})
    EXPECT_FALSE(modelimport::DecodeReply(broken, decoded)) << broken;
  for (const char* broken : {"1:a,",
                             "1:a,5:maybe,",
                             "1:a,6:groups,0:,",
                             "1:a,6:groups,4:list,",
                             "1:a,6:groups,4:list,5:shape,",
                             "1:a,6:groups,4:list,6:shapes,",
                             "1:a,6:groups,4:list,6:shapes,2:mm,",
                             "1:a,6:groups,4:list,6:shapes,5:mm yd,",
                             "1:a,6:groups,4:list,6:shapes,5:mm mm,",
                             "1:a,6:groups,4:list,6:shapes,5:mm mm,0:,",
                             "1:a,6:groups,4:list,6:shapes,5:mm mm,1:0,0:,",
                             "1:a,6:groups,4:list,6:shapes,5:mm mm,2:x ,0:,",
                             "1:a,6:groups,4:list,6:shapes,5:mm mm,3:0 0,0:,",
                             "1:a,6:groups,4:list,6:shapes,5:mm mm,5:0 1/3,0:,",
                             "1:a,6:groups,4:list,6:shapes,5:mm mm,3:32 ,0:,",
                             "1:a,6:groups,4:list,6:shapes,5:in mm,3:12 ,0:,",
                             "1:a,6:groups,4:list,6:shapes,5:mm mm,2:0 ,0:,1:1,",
                             "1:a,6:groups,4:list,6:shapes,5:mm mm,2:0 ,0:,2:01,1:A,",
                             "1:a,6:groups,4:list,6:shapes,5:mm mm,2:0 ,0:,1:x,1:A,",
                             "1:a,6:groups,4:list,6:shapes,5:mm mm,2:0 ,0:,11:99999999999,1:A,"})
    EXPECT_FALSE(modelimport::DecodeRequest(broken, back)) << broken;
}

// A note of an opened file is never taken for a reply, nor a reply for a note.
TEST(ReaderProtocol, OpenedFileNotesStandApartFromReplies) {
  const std::string path = std::string("a/b \xf6,1:", 9) + std::string(1, '\0') + ".bin";
  std::string back;
  ASSERT_TRUE(modelimport::DecodeOpened(modelimport::EncodeOpened(path), back));
  EXPECT_EQ(back, path);
  ReadReply reply;
  EXPECT_FALSE(modelimport::DecodeReply(modelimport::EncodeOpened(path), reply));
  for (const ReadStatus status : {ReadStatus::kImported, ReadStatus::kRefused,
                                  ReadStatus::kUnrecognised, ReadStatus::kOutOfMemory})
    EXPECT_FALSE(modelimport::DecodeOpened(modelimport::EncodeReply({status, "opened", {}}), back));
  for (const char* broken : {"", "6:opened,", "6:opened,1:a,1:b,", "6:opened,1:a"})
    EXPECT_FALSE(modelimport::DecodeOpened(broken, back)) << broken;
}

TEST(ReaderProtocol, FramesArriveInPieces) {
  const std::string stream = modelimport::Frame("first") + modelimport::Frame("") + "9:secon";
  std::string buffer, payload;
  std::vector<std::string> taken;
  // Byte by byte, as a slow pipe may hand them over.
  for (char c : stream) {
    buffer += c;
    while (modelimport::TakeFrame(buffer, payload) == FrameState::kComplete)
      taken.push_back(payload);
  }
  EXPECT_EQ(taken, (std::vector<std::string>{"first", ""}));
  EXPECT_EQ(buffer, "9:secon");
  EXPECT_EQ(modelimport::TakeFrame(buffer, payload), FrameState::kIncomplete);

  for (const char* broken : {"x", ":", "5x", "2:ab;", "-1:", "1234567890123:"}) {
    std::string b = broken;
    EXPECT_EQ(modelimport::TakeFrame(b, payload), FrameState::kBroken) << broken;
  }
}

void AddChunk(scene::SceneNode& node, std::uint32_t subId, const std::string& bytes) {
  void* data = HostMalloc(bytes.size());
  std::memcpy(data, bytes.data(), bytes.size());
  node.AddAppDataChunk(Class_ID(0x1234, 0xffffffff), UTILITY_CLASS_ID, subId,
                       static_cast<std::uint32_t>(bytes.size()), data);
}

TEST(SceneWire, ScenesComeOverWhole) {
  scene::Scene scene;
  scene::SceneNode* chair = scene.AddNode("Chair01");
  chair->SetGroupHead(true);
  chair->SetGroupOpen(true);
  scene::SceneNode* leg = scene.AddNode(std::string("B\xf6x\0,1:", 8), chair);
  AddChunk(*leg, 1, std::string("waxed\0", 6));
  AddChunk(*leg, 2, std::string("\x80\x00\xff", 3));
  scene.AddNode("", leg);
  scene.AddNode("Table01");
  scene::SceneNode* deep = scene.AddNode("Deep");
  for (int i = 0; i < 3000; ++i) deep = scene.AddNode("N", deep);

  scene::Scene back;
  back.AddNode("Before");
  const std::string bytes = modelimport::EncodeSceneWire(scene);
  ASSERT_TRUE(modelimport::DecodeSceneWire(bytes, back));
  EXPECT_EQ(scene::SerializeScene(back), scene::SerializeScene(scene));
  EXPECT_GT(back.TopLevel()[0]->Handle(), 1u) << "handles continue after the old scene's";

  // Every cut of the bytes short of a whole node, and bytes of no scene, are refused.
  scene::Scene small;
  small.AddNode("A")->SetGroupHead(true);
  AddChunk(*small.TopLevel()[0], 7, "xy");
  const std::string whole = modelimport::EncodeSceneWire(small);
  scene::Scene kept;
  kept.AddNode("Kept");
  for (std::size_t cut = 1; cut < whole.size(); ++cut)
    EXPECT_FALSE(modelimport::DecodeSceneWire(whole.substr(0, cut), kept)) << cut;
  const struct {
    std::string bytes;
    const char* why;
  } broken[] = {
      {std::string("\1\0\1A\0", 5), "a first node one level down"},
      {std::string("\0\4\1A\0", 5), "an unknown flag"},
      {std::string("\0\0\5A\0", 5), "a name longer than the rest"},
      {std::string("\0\0\1A\2\1\2\3\4\0\1\2\3\4\0", 15), "two chunks of one key"},
  };
  for (const auto& b : broken) EXPECT_FALSE(modelimport::DecodeSceneWire(b.bytes, kept)) << b.why;
  scene::Scene oneChunk;
  EXPECT_TRUE(modelimport::DecodeSceneWire(std::string("\0\0\1A\1\1\2\3\4\0", 10), oneChunk));
  EXPECT_EQ(scene::SerializeScene(kept),
            "{\n  \"nodes\": [\n    {\n      \"name\": \"Kept\"\n    }\n  ]\n}\n");
}

TEST(ShapeChunks, MeshesAndPlacementsComeOverWithinAStepOfTheirExtent) {
  const std::vector<modelimport::ShapeMesh> meshes = {
      {7,
       {{{{-1000, 0.5f, 3}, {2500, 0.25f, 3}, {0, 1e-3f, 3}}},
        {{{1.5f, -2, 3}, {-0.75f, 0.75f, 3}, {100, 2, 3}}}}},
      {0, {}},
      // Corners so far apart that their distance overflows a float.
      {UINT32_MAX, {{{{-3e38f, 0, 0}, {3e38f, 1, 0}, {0, 0, 1}}}}},
  };
  std::vector<modelimport::ShapeMesh> back;
  ASSERT_TRUE(modelimport::DecodeMeshes(modelimport::EncodeMeshes(meshes), back));
  ASSERT_EQ(back.size(), meshes.size());
  for (std::size_t m = 0; m < meshes.size(); ++m) {
    EXPECT_EQ(back[m].index, meshes[m].index);
    ASSERT_EQ(back[m].triangles.size(), meshes[m].triangles.size());
    for (std::size_t t = 0; t < meshes[m].triangles.size(); ++t)
      for (int c = 0; c < 3; ++c)
        for (int axis = 0; axis < 3; ++axis) {
          float low = INFINITY, high = -INFINITY;
          for (const modelimport::Triangle& any : meshes[m].triangles)
            for (const modelimport::Point3& p : any) {
              low = std::min(low, p[axis]);
              high = std::max(high, p[axis]);
            }
          const double step = (static_cast<double>(high) - low) / 65535;
          EXPECT_NEAR(back[m].triangles[t][c][axis], meshes[m].triangles[t][c][axis], step)
              << m << " " << t << " " << c << " " << axis;
        }
  }
  const modelimport::Placement placement{{1, 0, 0, 5, 0, -1, 0, 6.5f, 0, 0, 2, -7}, {3, 0, 3}};
  modelimport::Placement placed;
  ASSERT_TRUE(modelimport::DecodePlacement(modelimport::EncodePlacement(placement), placed));
  EXPECT_EQ(placed.world, placement.world);
  EXPECT_EQ(placed.meshes, placement.meshes);

  // Chunks of any other length, of a huge count, or with a number that is not finite.
  const std::string mesh = modelimport::EncodeMeshes({meshes[0]});
  const std::string place = modelimport::EncodePlacement(placement);
  std::string notFinite = place;
  notFinite[3] = '\x7f';
  notFinite[2] = '\xc0';
  std::string huge = mesh;
  huge[0] = huge[1] = huge[2] = huge[3] = '\xff';
  for (const std::string& bytes :
       {std::string(), mesh.substr(0, mesh.size() - 1), mesh + "x", huge})
    EXPECT_FALSE(modelimport::DecodeMeshes(bytes, back)) << bytes.size();
  for (const std::string& bytes :
       {std::string(), place.substr(0, place.size() - 1), place + "x", notFinite})
    EXPECT_FALSE(modelimport::DecodePlacement(bytes, placed)) << bytes.size();
  EXPECT_EQ(back.size(), meshes.size()) << "a refused chunk leaves the meshes as they were";
}

TEST(ReaderEnd, EachEndHasItsWords) {
  const modelimport::ImportLimits limits{60, 2048};
  // Built by a function rather than in place: GCC's optimiser takes the strings of a table
  // of aggregates for uninitialised.
  const auto End = [](bool timedOut, int signal, int exitCode, std::string diagnostics) {
    modelimport::ReaderEnd end;
    end.timedOut = timedOut;
    end.signal = signal;
    end.exitCode = exitCode;
    end.diagnostics = std::move(diagnostics);
    return end;
  };
  const struct {
    modelimport::ReaderEnd end;
    std::string reason;
  } cases[] = {
      {End(true, SIGKILL, 0, ""), "the reader did not finish within 60 s"},
      {End(false, SIGSEGV, 0, ""), "the reader crashed (segmentation fault)"},
      {End(false, SIGBUS, 0, ""), "the reader crashed (bus error)"},
      {End(false, SIGFPE, 0, ""), "the reader crashed (floating point exception)"},
      {End(false, SIGABRT, 0, ""), "the reader aborted"},
      {End(false, SIGABRT, 0, "ai_assert failure in ./code/LWOLoader.cpp(1079): had\nmore"),
       "the reader aborted (ai_assert failure in ./code/LWOLoader.cpp(1079): had)"},
      {End(false, SIGABRT, 0,
           "terminate called after throwing an instance of 'DeadlyImportError'\n"
           "  what():  End of file\tor read limit was reached\n"),
       "the reader aborted (End of file or read limit was reached)"},
      {End(false, SIGABRT, 0, "  what():  " + std::string(300, 'x')),
       "the reader aborted (" + std::string(200, 'x') + ")"},
      {End(false, SIGKILL, 0, ""), "the reader was killed"},
      // How the sanitizer build ends a reader.
      {End(false, 0, 1,
           "==7==ERROR: AddressSanitizer: hard rss limit exhausted (2049Mb vs 2048Mb)"),
       "the reader ran out of memory (limit 2048 MB)"},
      {End(false, 0, 1, "==7==ERROR: AddressSanitizer: allocator is out of memory trying to"),
       "the reader ran out of memory (limit 2048 MB)"},
      {End(false, 0, 1,
           "==7==ERROR: AddressSanitizer: requested allocation size 0x1 (...)\n"
           "SUMMARY: AddressSanitizer: allocation-size-too-big"),
       "the reader ran out of memory (limit 2048 MB)"},
      {End(false, 0, 1, "==7==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x6"),
       "the reader crashed (heap-buffer-overflow)"},
      {End(false, 0, 6, ""), "the reader stopped without an answer (exit code 6)"},
  };
  for (const auto& c : cases) EXPECT_EQ(modelimport::ReaderEndReason(c.end, limits), c.reason);
}

}  // namespace
