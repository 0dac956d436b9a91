/*
 * Checks which rows the census collector makes from a selection, in what order and with what group
 * numbers and depths. Most rules are cases in a table: a scene is sketched from a string, the
 * picked nodes are visited in order, and the resulting rows are compared as text. The other tests
 * cover what a table of cases cannot: reusing a collector, changing its table from outside, asking
 * nodes only for children they have, and very deep nesting. A run begins with Reset, and the scene
 * must outlive the visits, since table entries point at its nodes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "census/census_collector.h"
#include "letter_names.h"
#include "scene_sketch.h"

namespace {

using scene::Scene;
using testsupport::Letters;
using testsupport::Pick;
using testsupport::Rows;
using testsupport::Sketch;
using Table = std::vector<std::string>;

// Both groups hold legs and a seat, yet the exploded census expects 4 legs, not 8: Chair02 merges
// into the entry of Chair01, and the members of a merged head are not counted.
const char* const kChairs =
    "Chair01[Leg01 Leg02 Leg03 Leg04 Seat] Chair02[Leg05 Leg06 Leg07 Leg08 Seat01] Table01 "
    "Table02";
// Heads and members are both picked, as when everything is selected. The members must not count a
// second time when visited by themselves.
const char* const kChairPicks =
    "Chair01 Leg01 Leg02 Leg03 Leg04 Seat Chair02 Leg05 Leg06 Leg07 Leg08 Seat01 Table01 "
    "Table02";

// Runs one census from start to end. The rows are turned into strings before the local scene is
// destroyed, so the result holds no node pointers.
Table Census(const std::string& sketch, const std::string& picks, int explodeGroups) {
  Scene scene;
  Sketch(scene, sketch);
  CensusCollector census;
  census.explodeGroups = explodeGroups;
  census.Reset();
  for (INode* node : Pick(scene, picks)) census.VisitNode(node, census.startDepth);
  return Rows(census.table);
}

// Rows read "name count isGroupHead group depth firstNode".
struct CollectCase {
  // Printed when the case fails, to tell the rows of kCases apart.
  const char* what;
  // Square brackets make a group head with its members, round brackets give an ordinary object
  // children, and spaces part siblings.
  const char* sketch;
  // Names in the order they are visited. An empty string picks nothing, and a repeated name is
  // visited again.
  const char* picks;
  // With 1, members are listed below their heads; with 0, a group counts as its top head alone and
  // its group number stays 0.
  int explodeGroups;
  // Compared in order, so a case also fixes that entries stand in the order they were first met.
  Table expected;
};

class Collect : public ::testing::TestWithParam<CollectCase> {};

TEST_P(Collect, GivesTheCensusOfTheRules) {
  const CollectCase& c = GetParam();
  EXPECT_EQ(Census(c.sketch, c.picks, c.explodeGroups), c.expected) << c.what;
}

// Group numbers go up for every head met, counted or not. In the case of Car01, Body01 and Van01,
// Car gets 1 and the nested Body 2; Body01 picked by itself adds no row but uses up 3, so Van gets
// 4. Names lose their number before they are compared, so Box01 and Box02 are both Box, while 7,
// 12, 70 and Z9 stay as they are.
const CollectCase kCases[] = {
    {"the chairs, groups exploded",
     kChairs,
     kChairPicks,
     1,
     {"Chair 2 1 1 0 Chair01", "Leg 4 0 1 1 Leg01", "Seat 1 0 1 1 Seat", "Table 2 0 0 0 Table01"}},
    {"the chairs, groups whole",
     kChairs,
     kChairPicks,
     0,
     {"Chair 2 1 0 0 Chair01", "Table 2 0 0 0 Table01"}},
    {"nothing selected", kChairs, "", 1, {}},
    {"a plain object first takes in a same-named group head and drops its members",
     "Box01 Box02[Leg01 Leg02]",
     "Box01 Box02",
     1,
     {"Box 2 0 0 0 Box01"}},
    {"a group head first takes in a same-named plain object",
     "Box01[Leg01] Box02",
     "Box01 Box02",
     1,
     {"Box 2 1 1 0 Box01", "Leg 1 0 1 1 Leg01"}},
    {"members after a nested group carry its number and start a new entry",
     "Car01[Wheel01 Body01[Door01 Door02] Wheel02]",
     "Car01",
     1,
     {"Car 1 1 1 0 Car01", "Wheel 1 0 1 1 Wheel01", "Body 1 1 2 1 Body01", "Door 2 0 2 2 Door01",
      "Wheel 1 0 2 1 Wheel02"}},
    {"a nested head merges into an earlier top-level entry and its members go uncounted",
     "Body01 Car01[Body02[Door01] Wheel01]",
     "Body01 Car01",
     1,
     {"Body 2 0 0 0 Body01", "Car 1 1 1 0 Car01", "Wheel 1 0 2 1 Wheel01"}},
    {"a top-level object after a nested head of its name counts one level down",
     "Car01[Body01[Door01]] Body02 Body03[Door02]",
     "Car01 Body02 Body03",
     1,
     {"Car 1 1 1 0 Car01", "Body 3 1 2 1 Body01", "Door 1 0 2 2 Door01"}},
    {"two nested heads of one name merge across groups",
     "Car01[Body01[Door01]] Van01[Body02[Door02]]",
     "Car01 Van01",
     1,
     {"Car 1 1 1 0 Car01", "Body 2 1 2 1 Body01", "Door 1 0 2 2 Door01", "Van 1 1 3 0 Van01"}},
    {"members of differently named groups give an entry under each",
     "Car01[Wheel01 Wheel02] Cart01[Wheel03]",
     "Car01 Cart01",
     1,
     {"Car 1 1 1 0 Car01", "Wheel 2 0 1 1 Wheel01", "Cart 1 1 2 0 Cart01",
      "Wheel 1 0 2 1 Wheel03"}},
    {"a member selected without its head is not counted",
     "Car01[Wheel01 Door01]",
     "Wheel01 Door01",
     1,
     {}},
    {"a member selected without its head is not counted, groups whole",
     "Car01[Wheel01]",
     "Wheel01",
     0,
     {}},
    {"heads skipped as selected members still advance the group number",
     "Car01[Body01[Door01]] Van01[Seat01]",
     "Car01 Body01 Van01",
     1,
     {"Car 1 1 1 0 Car01", "Body 1 1 2 1 Body01", "Door 1 0 2 2 Door01", "Van 1 1 4 0 Van01",
      "Seat 1 0 4 1 Seat01"}},
    {"a merged head advances the group number too",
     "Box01[Leg01] Box02[Leg02] Crate01[Leg03]",
     "Box01 Box02 Crate01",
     1,
     {"Box 2 1 1 0 Box01", "Leg 1 0 1 1 Leg01", "Crate 1 1 3 0 Crate01", "Leg 1 0 3 1 Leg03"}},
    {"children of an ordinary object count only when selected",
     "Lamp01(Bulb01 Bulb02) Lamp02(Bulb03)",
     "Lamp01 Bulb01 Lamp02 Bulb03",
     1,
     {"Lamp 2 0 0 0 Lamp01", "Bulb 2 0 0 0 Bulb01"}},
    {"names differ by case",
     "box01 Box02 BOX03",
     "box01 Box02 BOX03",
     1,
     {"box 1 0 0 0 box01", "Box 1 0 0 0 Box02", "BOX 1 0 0 0 BOX03"}},
    {"a node selected twice counts twice", "Box01", "Box01 Box01", 1, {"Box 2 0 0 0 Box01"}},
    {"nested groups whole: only the top head counts",
     "Car01[Body01[Door01]] Body02",
     "Car01 Body02",
     0,
     {"Car 1 1 0 0 Car01", "Body 1 0 0 0 Body02"}},
    {"names of digits only stay whole",
     "7 12 70 Z9",
     "7 12 70 Z9",
     1,
     {"7 1 0 0 0 7", "12 1 0 0 0 12", "70 1 0 0 0 70", "Z9 1 0 0 0 Z9"}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, Collect, ::testing::ValuesIn(kCases));

// Leaves explodeGroups at its default, which the expected rows show to be exploding.
TEST(CensusCollector, ResetStartsAFreshRun) {
  Scene scene;
  Sketch(scene, kChairs);
  CensusCollector census;
  for (int run = 0; run < 2; ++run) {
    census.Reset();
    // On the second pass the counter stood at 2 from the first, so this fails if Reset leaves it
    // alone.
    EXPECT_EQ(census.groupCounter, 0);
    for (INode* node : Pick(scene, kChairPicks)) census.VisitNode(node, census.startDepth);
    EXPECT_EQ(Rows(census.table), (Table{"Chair 2 1 1 0 Chair01", "Leg 4 0 1 1 Leg01",
                                         "Seat 1 0 1 1 Seat", "Table 2 0 0 0 Table01"}));
    // Both chairs are heads and each takes a number, although the second one merged and gave no
    // row.
    EXPECT_EQ(census.groupCounter, 2);
    EXPECT_EQ(census.currentGroupDepth, 0);
  }
}

// The table is public: a caller that empties or extends it behind the collector's back must
// still get the census of what the table then holds, and no stale index.
TEST(CensusCollector, FollowsATableChangedFromOutside) {
  Scene scene;
  Sketch(scene, "Box01 Box02 Cup01");
  std::vector<INode*> nodes = Pick(scene, "Box01 Box02 Cup01");
  CensusCollector census;
  census.Reset();
  census.VisitNode(nodes[0], 0);
  census.VisitNode(nodes[2], 0);
  // Box was entry 0 and Cup entry 1. After this, Box02 has to start a new entry with count 1
  // instead of adding to a place that no longer exists.
  census.table.clear();
  census.VisitNode(nodes[1], 0);
  // An entry the collector did not make itself. The next visit of Cup01 must find it by name and
  // raise its count from 5 to 6.
  census.table.push_back(CensusEntry{nodes[2], "Cup", 5, 0, 0, 0});
  census.VisitNode(nodes[2], 0);
  EXPECT_EQ(Rows(census.table), (Table{"Box 1 0 0 0 Box02", "Cup 6 0 0 0 Cup01"}));
}

// A host node that answers GetChildNode only for 0..NumberOfChildren()-1, as a host need
// not answer any other index, and fails the test for any other.
class StrictNode final : public INode {
 public:
  // Wraps the whole subtree up front, so that children handed out by GetChildNode are strict as
  // well. It recurses once per level, which suits the shallow groups used here.
  explicit StrictNode(scene::SceneNode& node) : node_(node) {
    for (const auto& child : node.Children())
      children_.push_back(std::make_unique<StrictNode>(*child));
  }

  const char* GetName() override { return node_.GetName(); }
  int NumberOfChildren() override { return static_cast<int>(children_.size()); }
  INode* GetChildNode(int j) override {
    if (j >= 0 && j < NumberOfChildren()) return children_[static_cast<std::size_t>(j)].get();
    ADD_FAILURE() << "GetChildNode(" << j << ") of " << GetName() << ", which has "
                  << NumberOfChildren() << " children";
    return nullptr;
  }
  bool IsGroupHead() override { return node_.IsGroupHead(); }
  bool IsGroupMember() override { return node_.IsGroupMember(); }
  NodeHandle GetHandle() override { return node_.GetHandle(); }
  AppDataChunk* GetAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid) override {
    return node_.GetAppDataChunk(cid, sid, sbid);
  }
  bool RemoveAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid) override {
    return node_.RemoveAppDataChunk(cid, sid, sbid);
  }
  void AddAppDataChunk(Class_ID cid, SClass_ID sid, std::uint32_t sbid, std::uint32_t len,
                       void* data) override {
    node_.AddAppDataChunk(cid, sid, sbid, len, data);
  }

 private:
  // Not owned: the scene must outlive its wrappers.
  scene::SceneNode& node_;
  std::vector<std::unique_ptr<StrictNode>> children_;
};

// Groups with fewer members than the collector looks ahead, and with more, visited both
// while the index is small and once it is large enough for looking ahead.
TEST(CensusCollector, AsksForChildrenOnlyWithinTheirCount) {
  Scene scene;
  // The bracket of Rack01 stays open here and is closed after the loop has added its 20 bolts.
  std::string groups =
      "Chair01[Leg01 Leg02 Seat] Car01[Wheel01 Body01[Door01 Door02] Wheel02] Rack01[";
  for (int i = 1; i <= 20; ++i) groups += " Bolt" + std::to_string(i);
  Sketch(scene, groups + "]");
  // Loose nodes with differing names, each giving an entry of its own, make the index large before
  // the last two groups are reached.
  for (int i = 0; i < 40000; ++i) scene.AddNode(Letters(i) + "01");
  Sketch(scene,
         "Stool01[Leg01 Seat] Shelf01[Board01 Board02 Board03 Board04 Board05 Board06 Board07 "
         "Board08 Board09 Board10]");

  // Owns the wrappers. The raw pointers in picks stay valid while this vector grows, because only
  // the unique_ptrs move.
  std::vector<std::unique_ptr<StrictNode>> strict;
  std::vector<INode*> plain;
  std::vector<INode*> picks;
  for (const auto& node : scene.TopLevel()) {
    strict.push_back(std::make_unique<StrictNode>(*node));
    picks.push_back(strict.back().get());
    plain.push_back(node.get());
  }
  CensusCollector census;
  census.Reset();
  // The strict nodes go in as one batch, while the reference visits the plain nodes one at a time.
  // The wrappers pass names through, so the rows of both can be compared.
  census.VisitNodes(picks.data(), picks.size(), 0);
  CensusCollector reference;
  reference.Reset();
  for (INode* node : plain) reference.VisitNode(node, 0);
  EXPECT_EQ(Rows(census.table), Rows(reference.table));
  // The first three groups give 3 + 5 + 2 entries, the loose nodes 40000, and the last two groups
  // 3 + 2.
  EXPECT_EQ(census.table.size(), 40015u);
}

// One chain in which every node is a group head holding the next, so a walk that used a call per
// level would need 100000 nested calls.
TEST(CensusCollector, WalksGroupsNestedFarDeeperThanAStack) {
  constexpr int kLevels = 100000;
  Scene scene;
  scene::SceneNode* parent = nullptr;
  scene::SceneNode* top = nullptr;
  for (int i = 0; i < kLevels; ++i) {
    // The names must differ: a head that merged into an earlier entry would have its members
    // skipped, and the walk would end there.
    parent = scene.AddNode(Letters(i), parent);
    parent->SetGroupHead(true);
    if (top == nullptr) top = parent;
  }
  CensusCollector census;
  census.Reset();
  census.VisitNode(top, 0);
  // An assertion, because back() below must not be called on an empty table.
  ASSERT_EQ(census.table.size(), static_cast<std::size_t>(kLevels));
  EXPECT_EQ(census.table.back().depth, kLevels - 1);
  EXPECT_EQ(census.table.back().group, kLevels);
  EXPECT_EQ(census.currentGroupDepth, 0);
}

}  // namespace
