#include "output_scenes.h"

#include <cstring>

#include "attrib/attrib_store.h"
#include "census/census_collector.h"
#include "scene_sketch.h"

namespace outputtest {

void Put(INode* node, const std::string& text, std::int32_t id) {
  auto* data = static_cast<char*>(HostMalloc(text.size() + 1));
  std::memcpy(data, text.c_str(), text.size() + 1);
  PutAttribText(node, data, static_cast<std::uint32_t>(text.size() + 1), id);
}

namespace {

CensusTable CensusOf(const std::vector<INode*>& nodes, bool explodeGroups) {
  CensusCollector census;
  census.Reset();
  census.explodeGroups = explodeGroups ? 1 : 0;
  census.VisitNodes(nodes.data(), nodes.size(), census.startDepth);
  return census.table;
}

}  // namespace

CensusTable Census(const minihost::Scene& scene, const std::string& picks, bool explodeGroups) {
  return CensusOf(testsupport::Pick(scene, picks), explodeGroups);
}

CensusTable CensusOfAll(const minihost::Scene& scene) {
  std::vector<INode*> nodes;
  for (const auto& node : scene.TopLevel()) nodes.push_back(node.get());
  return CensusOf(nodes, true);
}

}  // namespace outputtest
