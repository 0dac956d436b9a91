#include "census_run.h"

#include "scene/name_list.h"

namespace kitroll {

std::vector<INode*> SelectAll(const scene::Scene& scene) {
  const std::vector<scene::NameListEntry> entries = scene::BuildNameList(scene);
  std::vector<int> every(entries.size());
  for (std::size_t i = 0; i < every.size(); ++i) every[i] = static_cast<int>(i);
  const std::vector<scene::SceneNode*> picked = scene::PickedSelection(entries, every);
  return std::vector<INode*>(picked.begin(), picked.end());
}

CensusCollector NewCollector(bool explodeGroups, bool ignoreAttributes, const CensusSplit* split) {
  CensusCollector census;
  census.split = split;
  census.explodeGroups = explodeGroups ? 1 : 0;
  census.ignoreAttributes = ignoreAttributes ? 1 : 0;
  return census;
}

CensusCollector CountSelection(const std::vector<INode*>& selection, bool explodeGroups,
                               bool ignoreAttributes, const CensusSplit* split) {
  CensusCollector census = NewCollector(explodeGroups, ignoreAttributes, split);
  census.Recount(selection.data(), selection.size());
  return census;
}

}  // namespace kitroll
