#pragma once

// The census that the module makes of a scene in MiniHost: "Select Parts", All picked in
// the select-by-name dialog, the collector's Recount over that selection in its order.

#include <vector>

#include "census/census_collector.h"
#include "scene/scene.h"

namespace kitroll {

// Every node as picking All in MiniHost's select-by-name dialog selects it, in order.
std::vector<INode*> SelectAll(const scene::Scene& scene);

// The module's collector with these settings, `split` (none in the module) keeping apart
// what it tells apart.
CensusCollector NewCollector(bool explodeGroups, bool ignoreAttributes,
                             const CensusSplit* split = nullptr);

// The census of `selection` as the module's collector counts it (NewCollector).
CensusCollector CountSelection(const std::vector<INode*>& selection, bool explodeGroups,
                               bool ignoreAttributes, const CensusSplit* split = nullptr);

}  // namespace kitroll
