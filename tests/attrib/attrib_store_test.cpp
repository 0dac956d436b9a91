#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "attrib/attrib_store.h"
#include "scene/scene.h"

namespace {

using scene::Scene;
using scene::SceneNode;

// A HostMalloc'ed copy of `text` with its NUL, as the editor hands to the store.
char* Buffer(const std::string& text) {
  auto* data = static_cast<char*>(HostMalloc(text.size() + 1));
  std::memcpy(data, text.c_str(), text.size() + 1);
  return data;
}

void Put(INode* node, const std::string& text, std::int32_t id) {
  PutAttribText(node, Buffer(text), static_cast<std::uint32_t>(text.size() + 1), id);
}

class AttribStore : public ::testing::Test {
 protected:
  Scene scene;
  SceneNode* box = scene.AddNode("Box01");
};

TEST_F(AttribStore, MissingChunkAndNullNodeGiveNone) {
  EXPECT_EQ(GetAttribText(box, 3), std::nullopt);
  EXPECT_EQ(GetAttribText(nullptr, 3), std::nullopt);
  Put(box, "oak", 4);
  EXPECT_EQ(GetAttribText(box, 3), std::nullopt);
}

TEST_F(AttribStore, EmptyTextIsAChunkOfLengthOneNotNone) {
  Put(box, "", 3);
  AppDataChunk* chunk = box->GetAppDataChunk(ATTRIB_EDIT_CLASS_ID, UTILITY_CLASS_ID, 3);
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(chunk->length, 1u);
  EXPECT_EQ(GetAttribText(box, 3), std::string());
}

TEST_F(AttribStore, SecondPutReplacesAndIdsStayApart) {
  Put(box, "oak", 0);
  Put(box, "pine", 7);
  Put(box, "elm", 0);
  EXPECT_EQ(box->Chunks().size(), 2u);
  EXPECT_EQ(GetAttribText(box, 0), "elm");
  EXPECT_EQ(GetAttribText(box, 7), "pine");
}

TEST_F(AttribStore, ChunkKeyIsEditorClassUtilitySuperAndIdBits) {
  Put(box, "minus", -40);
  AppDataChunk* chunk = box->GetAppDataChunk(Class_ID(0x20241fe9, 0x18884810), 0x1020, 0xFFFFFFD8u);
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(chunk->length, 6u);
  EXPECT_STREQ(static_cast<const char*>(chunk->data), "minus");
  EXPECT_EQ(GetAttribText(box, -40), "minus");
}

struct RawChunk {
  const char* what;
  std::string bytes;  // the chunk's data, exactly its length
  std::string expected;
};

class AttribStoreRaw : public ::testing::TestWithParam<RawChunk> {};

// Chunks as a scene file may bring them: the block holds exactly `length` bytes, so a
// read past it is caught by the address sanitizer.
TEST_P(AttribStoreRaw, ReadsNoFurtherThanTheChunk) {
  Scene scene;
  SceneNode* node = scene.AddNode("Box01");
  const RawChunk& c = GetParam();
  void* data = HostMalloc(c.bytes.size());
  if (!c.bytes.empty()) std::memcpy(data, c.bytes.data(), c.bytes.size());
  node->AddAppDataChunk(ATTRIB_EDIT_CLASS_ID, UTILITY_CLASS_ID, 5,
                        static_cast<std::uint32_t>(c.bytes.size()), data);
  EXPECT_EQ(GetAttribText(node, 5), c.expected) << c.what;
}

const RawChunk kRaw[] = {
    {"no NUL: all bytes up to the length", "abc", "abc"},
    {"a valid text: up to its NUL", std::string("oak\0", 4), "oak"},
    {"a NUL inside: up to the first NUL", std::string("ab\0cd\0", 6), "ab"},
    {"length 0: the empty text", "", ""},
    // Short texts are scanned a word at a time, longer ones searched from the 33rd byte on.
    {"32 bytes, no NUL", std::string(32, 'x'), std::string(32, 'x')},
    {"NUL as the 32nd byte", std::string(31, 'x') + '\0', std::string(31, 'x')},
    {"NUL as the 33rd byte", std::string(32, 'x') + '\0', std::string(32, 'x')},
    {"33 bytes, no NUL", std::string(33, 'x'), std::string(33, 'x')},
    {"NUL far on", std::string(300, 'x') + '\0' + "yy", std::string(300, 'x')},
};

INSTANTIATE_TEST_SUITE_P(Chunks, AttribStoreRaw, ::testing::ValuesIn(kRaw));

// Every length up to past the word-wise part, with the NUL at every place or nowhere, among
// bytes that a word-wise test could take for a NUL: 0x01 next to the NUL, and high bytes.
TEST(AttribStoreRawWords, FindsTheFirstNulAtEveryPlace) {
  const std::string fill =
      "\x01\x80\xff"
      "ab\x7f\x01z";
  for (std::size_t length = 1; length <= 48; ++length) {
    for (std::size_t nul = 0; nul <= length; ++nul) {
      std::string bytes;
      for (std::size_t i = 0; i < length; ++i) bytes += fill[i % fill.size()];
      if (nul < length) bytes[nul] = '\0';
      Scene scene;
      SceneNode* node = scene.AddNode("Box01");
      void* data = HostMalloc(length);
      std::memcpy(data, bytes.data(), length);
      node->AddAppDataChunk(ATTRIB_EDIT_CLASS_ID, UTILITY_CLASS_ID, 5,
                            static_cast<std::uint32_t>(length), data);
      EXPECT_EQ(GetAttribText(node, 5), bytes.substr(0, nul))
          << "length " << length << ", NUL at " << nul;
    }
  }
}

}  // namespace
