#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "census/census_collector.h"
#include "linear_census.h"
#include "scene_sketch.h"

namespace {

using scene::Scene;
using scene::SceneNode;

// Few base names, differing case and digits, so that merges of every kind happen; with
// `spread`, also many more names, so that the index grows large.
std::string RandomName(std::mt19937& rng, unsigned spread) {
  // One base too long to be stored inside a string, so that reused entries hold both kinds.
  static const char* const kBases[] = {
      "Box", "box", "Leg", "Seat", "A", "7", "", "Box ", "Cabinet door hinge, left"};
  std::string name = kBases[rng() % std::size(kBases)];
  if (spread > 0) name += "_" + std::to_string(rng() % spread) + "x";
  for (unsigned digits = rng() % 3; digits > 0; --digits)
    name += static_cast<char>('0' + rng() % 10);
  return name;
}

// A random forest with group heads at every level, and a selection of random nodes in
// random order, repeats allowed: heads, members, nested heads and loose objects alike.
std::vector<INode*> RandomSceneAndSelection(Scene& scene, std::mt19937& rng, int maxNodes,
                                            unsigned spread) {
  std::vector<SceneNode*> nodes;
  // A large scene is mostly loose objects and shallow groups, so that most of it counts.
  bool large = spread > 0;
  int count = large ? maxNodes : 1 + static_cast<int>(rng() % static_cast<unsigned>(maxNodes));
  for (int i = 0; i < count; ++i) {
    bool top = nodes.empty() || rng() % 3 < (large ? 2u : 1u);
    SceneNode* parent = top ? nullptr : nodes[rng() % nodes.size()];
    SceneNode* node = scene.AddNode(RandomName(rng, spread), parent);
    node->SetGroupHead(rng() % 3 == 0);
    nodes.push_back(node);
  }
  std::vector<INode*> picks;
  int picked = large ? count : static_cast<int>(rng() % (nodes.size() + 5));
  for (int i = 0; i < picked; ++i) picks.push_back(nodes[rng() % nodes.size()]);
  return picks;
}

// How the indexed collector is run over the selection.
enum class Visit { kOneByOne, kBatch, kRecount };

// Runs `indexed` over the selection and compares with the reference; gives the number of
// entries. Recount runs over whatever census the collector holds from before.
std::size_t ExpectLinearTable(CensusCollector& indexed, unsigned seed, int maxNodes,
                              unsigned spread, Visit visit) {
  std::mt19937 rng(seed);
  Scene scene;
  std::vector<INode*> picks = RandomSceneAndSelection(scene, rng, maxNodes, spread);
  int explode = static_cast<int>(seed % 2);

  indexed.explodeGroups = explode;
  testsupport::LinearCensus linear;
  linear.explodeGroups = explode;
  linear.Reset();
  switch (visit) {
    case Visit::kOneByOne:
      indexed.Reset();
      for (INode* node : picks) indexed.VisitNode(node, indexed.startDepth);
      break;
    case Visit::kBatch:
      indexed.Reset();
      indexed.VisitNodes(picks.data(), picks.size(), indexed.startDepth);
      break;
    case Visit::kRecount:
      indexed.Recount(picks.data(), picks.size());
      break;
  }
  for (INode* node : picks) linear.VisitNode(node, linear.startDepth);
  EXPECT_EQ(testsupport::Rows(indexed.table), testsupport::Rows(linear.table)) << "seed " << seed;
  bool sameNodes = indexed.table.size() == linear.table.size();
  for (std::size_t i = 0; sameNodes && i < linear.table.size(); ++i)
    sameNodes = indexed.table[i].node == linear.table[i].node;
  EXPECT_TRUE(sameNodes) << "seed " << seed;
  EXPECT_EQ(indexed.groupCounter, linear.groupCounter) << "seed " << seed;
  EXPECT_EQ(indexed.currentGroupDepth, linear.currentGroupDepth) << "seed " << seed;
  return linear.table.size();
}

TEST(CensusDifferential, IndexedCollectorGivesTheLinearSearchTable) {
  for (unsigned seed = 1; seed <= 3000 && !HasFailure(); ++seed) {
    CensusCollector indexed;
    ExpectLinearTable(indexed, seed, 60, 0, seed % 3 == 0 ? Visit::kBatch : Visit::kOneByOne);
  }
}

// Large enough for the index to look ahead, which must not change a thing.
TEST(CensusDifferential, LargeSelectionsGiveTheLinearSearchTable) {
  CensusCollector indexed;
  EXPECT_GT(ExpectLinearTable(indexed, 1, 16000, 40000, Visit::kBatch), 8200u);
}

// One collector for a run of censuses, larger and smaller than the one before, as the
// census utility keeps it: each gives the table of a fresh start, whatever it wrote over.
TEST(CensusDifferential, RecountOverEarlierCensusesGivesTheLinearSearchTable) {
  CensusCollector indexed;
  EXPECT_GT(ExpectLinearTable(indexed, 2, 16000, 40000, Visit::kRecount), 8200u);
  for (unsigned seed = 1; seed <= 600 && !HasFailure(); ++seed)
    ExpectLinearTable(indexed, seed, seed % 50 == 0 ? 3000 : 60, seed % 50 == 0 ? 5000 : 0,
                      Visit::kRecount);
  EXPECT_GT(ExpectLinearTable(indexed, 3, 16000, 40000, Visit::kRecount), 8200u);
}

}  // namespace
