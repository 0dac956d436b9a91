#pragma once

#include <cstdint>
#include <string>

#include "census/census_table.h"
#include "scene/scene.h"

namespace outputtest {

// Gives `node` the text `text` for attribute `id`.
void Put(INode* node, const std::string& text, std::int32_t id);

// The census of the nodes named in `picks` (space-separated), as the module takes it.
CensusTable Census(const minihost::Scene& scene, const std::string& picks,
                   bool explodeGroups = true);

// The census of every top-level node.
CensusTable CensusOfAll(const minihost::Scene& scene);

}  // namespace outputtest
