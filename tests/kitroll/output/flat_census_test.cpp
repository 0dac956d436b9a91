#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rows/flat_census.h"
#include "scene_sketch.h"

namespace {

using scene::Scene;
using testsupport::Pick;
using testsupport::Rows;
using testsupport::Sketch;

std::vector<std::string> Flat(const Scene& scene, const std::string& picks, bool explode) {
  std::vector<INode*> nodes = Pick(scene, picks);
  return Rows(kitroll::FlatCensus(nodes.data(), nodes.size(), explode));
}

TEST(FlatCensus, CountsEveryObjectOfEveryGroupInstanceOnce) {
  struct Case {
    const char* what;
    const char* sketch;
    const char* picks;
    bool explode;
    std::vector<std::string> rows;  // name count isGroupHead group depth firstNodeName
  };
  const Case cases[] = {
      {"repeated instances",
       "Rack01[Bolt01 Bolt02] Rack02[Bolt03 Bolt04 Nut01]",
       "Rack01 Rack02",
       true,
       {"Rack 2 0 0 0 Rack01", "Bolt 4 0 0 0 Bolt01", "Nut 1 0 0 0 Nut01"}},
      {"nested groups",
       "Cab01[Shelf01[Pin01 Pin02] Shelf02[Pin03 Cab02]] Pin04",
       "Cab01 Pin04",
       true,
       {"Cab 2 0 0 0 Cab01", "Shelf 2 0 0 0 Shelf01", "Pin 4 0 0 0 Pin01"}},
      {"order of first meeting",
       "Box01 Rack01[Bolt01] Bolt02 Box02",
       "Box01 Rack01 Bolt02 Box02",
       true,
       {"Box 2 0 0 0 Box01", "Rack 1 0 0 0 Rack01", "Bolt 2 0 0 0 Bolt01"}},
      {"selected members",
       "Rack01[Bolt01 Bolt02] Rack02[Bolt03]",
       "Bolt01 Rack01 Bolt02 Bolt03",
       true,
       {"Rack 1 0 0 0 Rack01", "Bolt 2 0 0 0 Bolt01"}},
      {"explode off",
       "Rack01[Bolt01] Cab01[Shelf01[Pin01]] Pin02",
       "Rack01 Cab01 Pin02 Bolt01",
       false,
       {"Rack 1 0 0 0 Rack01", "Cab 1 0 0 0 Cab01", "Pin 1 0 0 0 Pin02"}},
      {"linked children",
       "Lamp01(Bulb01) Bulb02",
       "Lamp01 Bulb02",
       true,
       {"Lamp 1 0 0 0 Lamp01", "Bulb 1 0 0 0 Bulb02"}},
      {"names kept byte for byte",
       "Box01 box02 Box Box1a",
       "Box01 box02 Box Box1a",
       true,
       {"Box 2 0 0 0 Box01", "box 1 0 0 0 box02", "Box1a 1 0 0 0 Box1a"}},
  };
  for (const Case& c : cases) {
    Scene scene;
    Sketch(scene, c.sketch);
    EXPECT_EQ(Flat(scene, c.picks, c.explode), c.rows) << c.what;
  }
}

TEST(FlatCensus, EveryMemberOfManyInstances) {
  Scene scene;
  std::vector<INode*> racks;
  for (int i = 0; i < 20000; ++i) {
    auto* rack = scene.AddNode("Rack" + std::to_string(i));
    rack->SetGroupHead(true);
    for (int b = 0; b < 4; ++b) scene.AddNode("Bolt" + std::to_string(4 * i + b), rack);
    racks.push_back(rack);
  }
  CensusTable table = kitroll::FlatCensus(racks.data(), racks.size(), true);
  EXPECT_EQ(Rows(table),
            (std::vector<std::string>{"Rack 20000 0 0 0 Rack0", "Bolt 80000 0 0 0 Bolt0"}));
  EXPECT_TRUE(kitroll::FlatCensus(nullptr, 0, true).empty());
}

}  // namespace
