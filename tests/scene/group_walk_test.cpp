// The one walk below a node: depth first, children in order, each at its level, and into a
// node only where the visit asks for it.

#include <gtest/gtest.h>

#include <string>

#include "scene/group_walk.h"
#include "scene/scene.h"

namespace scene {
namespace {

TEST(GroupWalk, MeetsEachChildInOrderAtItsLevelAndGoesInWhereAsked) {
  // [Cart01] {Wheel01 {Hub01}, [Axle01] {Pin01, Pin02}, Box01}: Wheel01 a member that is no
  // head, with a child of its own, which is no member.
  Scene scene;
  SceneNode* cart = scene.AddNode("Cart01");
  cart->SetGroupHead(true);
  SceneNode* wheel = scene.AddNode("Wheel01", cart);
  scene.AddNode("Hub01", wheel);
  SceneNode* axle = scene.AddNode("Axle01", cart);
  axle->SetGroupHead(true);
  scene.AddNode("Pin01", axle);
  scene.AddNode("Pin02", axle);
  scene.AddNode("Box01", cart);
  const struct {
    const char* what;
    bool (*goIn)(INode*);
    std::string met;
  } cases[] = {
      {"members", [](INode* n) { return n->IsGroupHead(); },
       "1 Wheel01, 1 Axle01, 2 Pin01, 2 Pin02, 1 Box01, "},
      {"everything", [](INode*) { return true; },
       "1 Wheel01, 2 Hub01, 1 Axle01, 2 Pin01, 2 Pin02, 1 Box01, "},
      {"the children alone", [](INode*) { return false; }, "1 Wheel01, 1 Axle01, 1 Box01, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string met;
    ForEachBelow(cart, [&](INode* node, int level) {
      met += std::to_string(level) + " " + node->GetName() + ", ";
      return c.goIn(node);
    });
    EXPECT_EQ(met, c.met);
  }
  std::string belowLeaf;
  ForEachBelow(scene.FindByName("Pin01"), [&](INode* node, int) {
    belowLeaf += node->GetName();
    return true;
  });
  EXPECT_EQ(belowLeaf, "");
}

}  // namespace
}  // namespace scene
