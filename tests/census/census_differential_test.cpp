#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "census/census_collector.h"
#include "linear_census.h"
#include "scene_sketch.h"

namespace {

using minihost::Scene;
using minihost::SceneNode;

// Few base names, differing case and digits, so that merges of every kind happen.
std::string RandomName(std::mt19937& rng) {
  static const char* const kBases[] = {"Box", "box", "Leg", "Seat", "A", "7", "", "Box "};
  std::string name = kBases[rng() % std::size(kBases)];
  for (unsigned digits = rng() % 3; digits > 0; --digits)
    name += static_cast<char>('0' + rng() % 10);
  return name;
}

// A random forest with group heads at every level, and a selection of random nodes in
// random order, repeats allowed: heads, members, nested heads and loose objects alike.
std::vector<INode*> RandomSceneAndSelection(Scene& scene, std::mt19937& rng) {
  std::vector<SceneNode*> nodes;
  int count = 1 + static_cast<int>(rng() % 60);
  for (int i = 0; i < count; ++i) {
    SceneNode* parent = nodes.empty() || rng() % 3 == 0 ? nullptr : nodes[rng() % nodes.size()];
    SceneNode* node = scene.AddNode(RandomName(rng), parent);
    node->SetGroupHead(rng() % 3 == 0);
    nodes.push_back(node);
  }
  std::vector<INode*> picks;
  int picked = static_cast<int>(rng() % (nodes.size() + 5));
  for (int i = 0; i < picked; ++i) picks.push_back(nodes[rng() % nodes.size()]);
  return picks;
}

TEST(CensusDifferential, IndexedCollectorGivesTheLinearSearchTable) {
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    std::mt19937 rng(seed);
    Scene scene;
    std::vector<INode*> picks = RandomSceneAndSelection(scene, rng);
    int explode = static_cast<int>(seed % 2);

    CensusCollector indexed;
    indexed.explodeGroups = explode;
    indexed.Reset();
    testsupport::LinearCensus linear;
    linear.explodeGroups = explode;
    linear.Reset();
    for (INode* node : picks) {
      indexed.VisitNode(node, indexed.startDepth);
      linear.VisitNode(node, linear.startDepth);
    }
    ASSERT_EQ(testsupport::Rows(indexed.table), testsupport::Rows(linear.table)) << "seed " << seed;
    for (std::size_t i = 0; i < linear.table.size(); ++i)
      ASSERT_EQ(indexed.table[i].node, linear.table[i].node) << "seed " << seed << " row " << i;
    ASSERT_EQ(indexed.groupCounter, linear.groupCounter) << "seed " << seed;
    ASSERT_EQ(indexed.currentGroupDepth, linear.currentGroupDepth) << "seed " << seed;
  }
}

}  // namespace
