#pragma once

// The parts that `kitroll cut` cuts: every object that the census counts, each with the
// material and the sizes that the import measured for it.

#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "cut/cut_plan.h"
#include "host/scene.h"

namespace kitroll {

// The properties that the import is to look up for each node: `materialBy` (the node's own
// first, then its mesh's, compared without case), then length, width, thickness and volume
// as measured in millimetres. False with `error` when `materialBy` can name no column.
bool PartLookups(const std::string& materialBy, AttribTable& lookups, std::string& error);

// One node as a part: its census name, its material and sizes by `lookups`; zero sizes
// where it has none.
cut::Part PartOf(INode* node, const AttribTable& lookups);

// Every object of the selection that the census counts with its groups exploded, members of
// every group instance included, group heads (assemblies without meshes of their own) not,
// in the order the census meets them.
std::vector<cut::Part> CutParts(const std::vector<INode*>& selection, const AttribTable& lookups);

}  // namespace kitroll
