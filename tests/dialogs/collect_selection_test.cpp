#include <gtest/gtest.h>

#include <vector>

#include "census/collect_selection.h"
#include "scene_sketch.h"

namespace {

// The host as the collector sees it: a select-by-name dialog that is confirmed or not, and
// the selection it leaves.
class PickingHost final : public Interface {
 public:
  bool confirm = true;
  std::vector<INode*> picked;
  int dialogs = 0;

  int GetSelNodeCount() override { return static_cast<int>(picked.size()); }
  INode* GetSelNode(int i) override {
    return i >= 0 && i < GetSelNodeCount() ? picked[static_cast<std::size_t>(i)] : nullptr;
  }
  bool DoHitByNameDialog() override {
    ++dialogs;
    return confirm;
  }
  HWND GetMAXHWnd() override { return nullptr; }
  HWND AddRollupPage(HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD) override {
    return nullptr;
  }
  void DeleteRollupPage(HWND) override {}
  INode* GetINodeByHandle(NodeHandle) override { return nullptr; }
};

TEST(CollectSelection, ConfirmedPickIsCountedInSelectionOrderAndCancelEmpties) {
  scene::Scene scene;
  testsupport::Sketch(scene, "Box01[Leg01] Box02 Cup01");
  PickingHost host;
  host.picked = testsupport::Pick(scene, "Cup01 Box01 Leg01 Box02");
  CensusCollector census;
  census.currentGroupDepth = 7;
  for (int run = 0; run < 2; ++run) {
    CollectSelection(&host, census);
    EXPECT_EQ(
        testsupport::Rows(census.table),
        (std::vector<std::string>{"Cup 1 0 0 0 Cup01", "Box 2 1 1 0 Box01", "Leg 1 0 1 1 Leg01"}));
    EXPECT_EQ(census.groupCounter, 1);
  }
  host.confirm = false;
  CollectSelection(&host, census);
  EXPECT_TRUE(census.table.empty());
  EXPECT_EQ(census.groupCounter, 0);
  EXPECT_EQ(census.currentGroupDepth, 0);
  EXPECT_EQ(host.dialogs, 3);
}

}  // namespace
