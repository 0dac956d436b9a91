#pragma once

#include <string>
#include <vector>

#include "census/census_table.h"
#include "scene/scene.h"

namespace testsupport {

// Builds a scene from a sketch such as "Chair01[Leg01 Seat] Lamp01(Bulb01) Table01":
// a name followed by [...] is a group head with those members, by (...) an ordinary node
// with those linked children.
void Sketch(scene::Scene& scene, const std::string& sketch);

// The nodes named in `names` (space-separated), in that order; the first node of each
// name in scene order.
std::vector<INode*> Pick(const scene::Scene& scene, const std::string& names);

// One line per entry: "name count isGroupHead group depth firstNodeName".
std::vector<std::string> Rows(const CensusTable& table);

}  // namespace testsupport
