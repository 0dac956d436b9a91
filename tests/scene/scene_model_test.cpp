#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "scene/scene.h"

using scene::Scene;
using scene::SceneNode;

namespace {

const Class_ID kCid(0x20241fe9, 0x18884810);

void* Block(const char* text) {
  auto* data = static_cast<char*>(HostMalloc(std::strlen(text) + 1));
  std::strcpy(data, text);
  return data;
}

}  // namespace

TEST(SceneNodeChunks, AddReplaceAndRemoveByKey) {
  Scene scene;
  SceneNode* box = scene.AddNode("Box01");
  EXPECT_EQ(box->GetAppDataChunk(kCid, UTILITY_CLASS_ID, 3), nullptr);

  box->AddAppDataChunk(kCid, UTILITY_CLASS_ID, 3, 4, Block("oak"));
  box->AddAppDataChunk(kCid, UTILITY_CLASS_ID, 4, 5, Block("pine"));
  box->AddAppDataChunk(kCid, UTILITY_CLASS_ID, 3, 4, Block("elm"));
  ASSERT_EQ(box->Chunks().size(), 2u);
  AppDataChunk* c = box->GetAppDataChunk(kCid, UTILITY_CLASS_ID, 3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->length, 4u);
  EXPECT_STREQ(static_cast<const char*>(c->data), "elm");

  // Another super class id or class id is another key.
  EXPECT_EQ(box->GetAppDataChunk(kCid, 0x1021, 3), nullptr);
  EXPECT_EQ(box->GetAppDataChunk(Class_ID(1, 2), UTILITY_CLASS_ID, 3), nullptr);

  EXPECT_TRUE(box->RemoveAppDataChunk(kCid, UTILITY_CLASS_ID, 3));
  EXPECT_FALSE(box->RemoveAppDataChunk(kCid, UTILITY_CLASS_ID, 3));
  EXPECT_EQ(box->GetAppDataChunk(kCid, UTILITY_CLASS_ID, 3), nullptr);
  EXPECT_NE(box->GetAppDataChunk(kCid, UTILITY_CLASS_ID, 4), nullptr);
}

// Past a few chunks the node looks its chunks up through an index, which must follow
// every replacement and removal and keep the chunks in the order they were added.
TEST(SceneNodeChunks, ManyChunksKeepTheirKeysAndOrder) {
  Scene scene;
  SceneNode* box = scene.AddNode("Box01");
  for (std::uint32_t sub = 0; sub < 40; ++sub)
    box->AddAppDataChunk(kCid, UTILITY_CLASS_ID, sub, 2, Block(std::to_string(sub % 10).c_str()));
  box->AddAppDataChunk(kCid, UTILITY_CLASS_ID, 7, 4, Block("elm"));
  for (std::uint32_t sub = 0; sub < 40; sub += 3)
    EXPECT_TRUE(box->RemoveAppDataChunk(kCid, UTILITY_CLASS_ID, sub));
  EXPECT_FALSE(box->RemoveAppDataChunk(kCid, UTILITY_CLASS_ID, 3));
  box->AddAppDataChunk(kCid, UTILITY_CLASS_ID, 3, 4, Block("oak"));

  std::string order;
  for (const auto& c : box->Chunks()) order += std::to_string(c.chunk.subID) + ' ';
  EXPECT_EQ(order, "1 2 4 5 7 8 10 11 13 14 16 17 19 20 22 23 25 26 28 29 31 32 34 35 37 38 3 ");
  for (std::uint32_t sub = 0; sub < 41; ++sub) {
    SCOPED_TRACE(sub);
    AppDataChunk* c = box->GetAppDataChunk(kCid, UTILITY_CLASS_ID, sub);
    if (sub == 40 || (sub % 3 == 0 && sub != 3)) {
      EXPECT_EQ(c, nullptr);
      continue;
    }
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->subID, sub);
    const char* expected = sub == 7 ? "elm" : sub == 3 ? "oak" : nullptr;
    if (expected != nullptr)
      EXPECT_STREQ(static_cast<const char*>(c->data), expected);
    else
      EXPECT_EQ(static_cast<const char*>(c->data), std::to_string(sub % 10));
  }
  EXPECT_EQ(box->GetAppDataChunk(kCid, 0x1021, 1), nullptr);
}

TEST(SceneNodeGroups, MembershipFollowsTheParentHead) {
  Scene scene;
  SceneNode* chair = scene.AddNode("Chair01");
  chair->SetGroupHead(true);
  SceneNode* leg = scene.AddNode("Leg01", chair);
  SceneNode* sub = scene.AddNode("Back01", chair);
  sub->SetGroupHead(true);
  SceneNode* slat = scene.AddNode("Slat01", sub);
  SceneNode* lamp = scene.AddNode("Lamp01");
  SceneNode* bulb = scene.AddNode("Bulb01", lamp);

  EXPECT_TRUE(chair->IsGroupHead());
  EXPECT_FALSE(chair->IsGroupMember());
  EXPECT_TRUE(leg->IsGroupMember());
  EXPECT_TRUE(sub->IsGroupHead());
  EXPECT_TRUE(sub->IsGroupMember());
  EXPECT_TRUE(slat->IsGroupMember());
  // Children of an ordinary node are linked, not members.
  EXPECT_FALSE(bulb->IsGroupMember());
  EXPECT_FALSE(bulb->IsGroupHead());

  EXPECT_EQ(chair->NumberOfChildren(), 2);
  EXPECT_EQ(chair->GetChildNode(1), sub);
  EXPECT_EQ(chair->GetChildNode(2), nullptr);
  EXPECT_EQ(chair->GetChildNode(-1), nullptr);
}

TEST(SceneHandles, DeletedSubtreeStopsResolvingAndLeavesTheSelection) {
  Scene scene;
  SceneNode* chair = scene.AddNode("Chair01");
  chair->SetGroupHead(true);
  SceneNode* leg = scene.AddNode("Leg01", chair);
  SceneNode* table = scene.AddNode("Table01");
  const NodeHandle chairHandle = chair->GetHandle();
  const NodeHandle legHandle = leg->GetHandle();
  EXPECT_NE(chairHandle, legHandle);
  scene.SetSelection({leg, table, leg, chair});
  ASSERT_EQ(scene.Selection().size(), 3u);

  scene.DeleteNode(chair);
  EXPECT_EQ(scene.Find(chairHandle), nullptr);
  EXPECT_EQ(scene.Find(legHandle), nullptr);
  EXPECT_EQ(scene.Find(table->GetHandle()), table);
  ASSERT_EQ(scene.Selection().size(), 1u);
  EXPECT_EQ(scene.Selection()[0], table);
  EXPECT_EQ(scene.NodeCount(), 1u);

  // Handles are never handed out again.
  SceneNode* fresh = scene.AddNode("Chair01");
  EXPECT_NE(fresh->GetHandle(), chairHandle);
  EXPECT_NE(fresh->GetHandle(), legHandle);
}

TEST(SceneHandles, ManyNodesDeletedAtOnceKeepTheRestInOrder) {
  Scene scene;
  std::vector<SceneNode*> top;
  for (int i = 0; i < 6; ++i) top.push_back(scene.AddNode("T" + std::to_string(i)));
  SceneNode* kept = scene.AddNode("Kept", top[1]);
  SceneNode* gone = scene.AddNode("Gone", top[1]);
  SceneNode* under = scene.AddNode("Under", top[2]);
  SceneNode* lastKid = scene.AddNode("Last", top[1]);
  scene.SetSelection({top[5], under, kept, top[0], gone, top[3]});
  const NodeHandle underHandle = under->GetHandle();

  // Repeats, a node below another doomed one, and null are all taken in stride.
  scene.DeleteNodes({top[0], gone, top[2], under, nullptr, top[4], top[0]});
  std::vector<std::string> names;
  scene.ForEach([&](SceneNode& n, int) { names.push_back(n.Name()); });
  EXPECT_EQ(names, (std::vector<std::string>{"T1", "Kept", "Last", "T3", "T5"}));
  EXPECT_EQ(scene.NodeCount(), 5u);
  EXPECT_EQ(scene.Find(underHandle), nullptr);
  EXPECT_EQ(scene.Selection(), (std::vector<SceneNode*>{top[5], kept, top[3]}));
  EXPECT_TRUE(scene.IsSelected(kept));
  EXPECT_FALSE(scene.IsSelected(lastKid));

  scene.DeleteNodes(scene.Selection());
  EXPECT_TRUE(scene.Selection().empty());
  EXPECT_FALSE(scene.IsSelected(top[3]));
  EXPECT_EQ(scene.NodeCount(), 2u);
}

TEST(SceneHandles, DeepTreesAreBuiltWalkedAndDeletedWithoutRecursion) {
  Scene scene;
  SceneNode* n = scene.AddNode("Root");
  for (int i = 0; i < 200000; ++i) n = scene.AddNode("N", n);
  int deepest = 0;
  scene.ForEach([&](SceneNode&, int depth) { deepest = depth; });
  EXPECT_EQ(deepest, 200000);
  EXPECT_EQ(scene.FindByName("N"), scene.TopLevel()[0]->Children()[0].get());
  scene.Clear();
  EXPECT_EQ(scene.NodeCount(), 0u);
}

TEST(SceneHandles, MoveAssignmentDropsADeepSceneAndKeepsHandlesUnique) {
  Scene target;
  SceneNode* n = target.AddNode("Root");
  for (int i = 0; i < 200000; ++i) n = target.AddNode("N", n);

  Scene source;
  SceneNode* box = source.AddNode("Box01");
  source.AddNode("Box02");
  const NodeHandle boxHandle = box->GetHandle();
  target = std::move(source);
  EXPECT_EQ(target.NodeCount(), 2u);
  EXPECT_EQ(target.Find(boxHandle), box);

  // The counter of the scene that handed out more handles wins, so no live node's handle
  // is handed out again.
  Scene small;
  small.AddNode("Only");
  target = std::move(small);
  SceneNode* fresh = target.AddNode("Fresh");
  EXPECT_GT(fresh->GetHandle(), 200001u);
}

TEST(SceneHandles, AppendMovesNodesInOrderUnderFreshHandles) {
  Scene target;
  SceneNode* chair = target.AddNode("Chair01");
  target.SetSelection({chair});

  Scene source;
  SceneNode* table = source.AddNode("Table01");
  table->SetGroupHead(true);
  SceneNode* leg = source.AddNode("Leg01", table);
  leg->AddAppDataChunk(kCid, UTILITY_CLASS_ID, 1, 6, Block("waxed"));
  SceneNode* deep = source.AddNode("Deep", leg);
  for (int i = 0; i < 20000; ++i) deep = source.AddNode("N", deep);
  source.AddNode("Lamp01");
  source.SetSelection({leg});

  target.Append(std::move(source));
  EXPECT_EQ(source.NodeCount(), 0u);
  EXPECT_TRUE(source.TopLevel().empty());
  EXPECT_TRUE(source.Selection().empty());

  ASSERT_EQ(target.TopLevel().size(), 3u);
  EXPECT_EQ(target.TopLevel()[1].get(), table);
  EXPECT_EQ(target.TopLevel()[2]->Name(), "Lamp01");
  EXPECT_EQ(target.NodeCount(), 20005u);
  EXPECT_TRUE(leg->IsGroupMember());
  ASSERT_NE(leg->GetAppDataChunk(kCid, UTILITY_CLASS_ID, 1), nullptr);
  EXPECT_STREQ(static_cast<char*>(leg->GetAppDataChunk(kCid, UTILITY_CLASS_ID, 1)->data), "waxed");
  EXPECT_EQ(target.Selection(), std::vector<SceneNode*>{chair});

  // Every moved node resolves by its new handle, and no two nodes share one.
  std::vector<NodeHandle> handles;
  target.ForEach([&](SceneNode& n, int) {
    EXPECT_EQ(target.Find(n.Handle()), &n);
    handles.push_back(n.Handle());
  });
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());
  EXPECT_GT(target.AddNode("Fresh")->GetHandle(), handles.back());
}
