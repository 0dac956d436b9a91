#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/name_list.h"
#include "scene/selection_rules.h"

namespace scene {
namespace {

// Box01, [Chair01] closed {Leg01 {Bolt01 linked}, Seat01}, [Desk01] open {Drawer01,
// [Handle01] closed {Knob01}, [Lamp01] open {Bulb01}}, Cone01.
class SceneRules : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.AddNode("Box01");
    SceneNode* chair = Head("Chair01", nullptr, false);
    SceneNode* leg = scene.AddNode("Leg01", chair);
    scene.AddNode("Bolt01", leg);
    scene.AddNode("Seat01", chair);
    SceneNode* desk = Head("Desk01", nullptr, true);
    scene.AddNode("Drawer01", desk);
    SceneNode* handle = Head("Handle01", desk, false);
    scene.AddNode("Knob01", handle);
    SceneNode* lamp = Head("Lamp01", desk, true);
    scene.AddNode("Bulb01", lamp);
    scene.AddNode("Cone01");
  }
  SceneNode* Head(const char* name, SceneNode* parent, bool open) {
    SceneNode* n = scene.AddNode(name, parent);
    n->SetGroupHead(true);
    n->SetGroupOpen(open);
    return n;
  }
  SceneNode* N(const std::string& name) { return scene.FindByName(name); }
  std::vector<SceneNode*> Ns(const std::vector<std::string>& names) {
    std::vector<SceneNode*> out;
    for (const auto& n : names) out.push_back(N(n));
    return out;
  }
  static std::string Names(const std::vector<SceneNode*>& nodes) {
    std::string s;
    for (SceneNode* n : nodes) s += (s.empty() ? "" : " ") + n->Name();
    return s;
  }

  Scene scene;
};

TEST_F(SceneRules, OneClickPicks) {
  struct Case {
    const char* clicked;
    const char* picked;
  };
  const Case cases[] = {
      {"Box01", "Box01"},
      {"Chair01", "Chair01 Leg01 Seat01"},
      {"Leg01", "Chair01 Leg01 Seat01"},
      {"Bolt01", "Bolt01"},  // linked to a member, not a member itself
      {"Desk01", "Desk01 Drawer01 Handle01 Knob01 Lamp01 Bulb01"},
      {"Drawer01", "Drawer01"},
      {"Knob01", "Handle01 Knob01"},
      {"Handle01", "Handle01 Knob01"},
      {"Bulb01", "Bulb01"},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(ClickPick(N(c.clicked))), c.picked) << c.clicked;
}

TEST_F(SceneRules, ClosedOuterGroupWinsOverOpenInnerGroup) {
  N("Desk01")->SetGroupOpen(false);
  EXPECT_EQ(Names(ClickPick(N("Bulb01"))), "Desk01 Drawer01 Handle01 Knob01 Lamp01 Bulb01");
}

TEST_F(SceneRules, ClicksInSequence) {
  struct Step {
    const char* clicked;  // null: empty space
    bool ctrl;
    const char* selection;
  };
  const Step steps[] = {
      {"Box01", false, "Box01"},
      {"Leg01", true, "Box01 Chair01 Leg01 Seat01"},
      {"Cone01", true, "Box01 Chair01 Leg01 Seat01 Cone01"},
      {"Seat01", true, "Box01 Cone01"},  // Ctrl on a selected closed group removes it whole
      {nullptr, true, "Box01 Cone01"},
      {"Box01", true, "Cone01"},
      {"Drawer01", false, "Drawer01"},
      {nullptr, false, ""},
  };
  std::vector<SceneNode*> sel;
  for (const Step& s : steps) {
    sel = SelectionAfterClick(sel, s.clicked ? N(s.clicked) : nullptr, s.ctrl);
    EXPECT_EQ(Names(sel), s.selection) << (s.clicked ? s.clicked : "(empty)");
  }
}

TEST_F(SceneRules, SceneViewHidesMembersOfClosedGroups) {
  for (const char* shown : {"Box01", "Chair01", "Desk01", "Drawer01", "Handle01", "Bulb01"})
    EXPECT_TRUE(ShownInSceneView(N(shown))) << shown;
  for (const char* hidden : {"Leg01", "Bolt01", "Seat01", "Knob01"})
    EXPECT_FALSE(ShownInSceneView(N(hidden))) << hidden;
}

TEST_F(SceneRules, NameListShowsClosedGroupsAsHeadOnly) {
  std::vector<std::string> texts;
  for (const NameListEntry& e : BuildNameList(scene)) texts.push_back(NameListText(e));
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Box01", "[Chair01]", "[Desk01]", "  Drawer01",
                                      "  [Handle01]", "  [Lamp01]", "    Bulb01", "Cone01"}));
}

TEST_F(SceneRules, PicksBecomeSelectionInListOrder) {
  std::vector<NameListEntry> list = BuildNameList(scene);
  struct Case {
    std::vector<int> picked;
    const char* selection;
  };
  const Case cases[] = {
      {{7, 0}, "Box01 Cone01"},
      {{1}, "Chair01 Leg01 Seat01"},
      {{4, 3}, "Drawer01 Handle01 Knob01"},
      {{2}, "Desk01"},  // an open group's head alone
      {{5, 6, 6}, "Lamp01 Bulb01"},
      {{}, ""},
      {{-1, 99}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(PickedSelection(list, c.picked)), c.selection);
}

TEST(NameListText, RoundTrip) {
  EXPECT_EQ(NameFromListText("    [Handle01]", true), "Handle01");
  EXPECT_EQ(NameFromListText("  [odd]", false), "[odd]");
  EXPECT_EQ(NameFromListText("Box 01", false), "Box 01");
  EXPECT_EQ(NameFromListText("   ", false), "");
}

}  // namespace
}  // namespace scene
