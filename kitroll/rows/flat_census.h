#pragma once

#include <cstddef>
#include <vector>

#include "census/census_collector.h"
#include "census/census_table.h"
#include "host/scene.h"
#include "rows/row_objects.h"

namespace kitroll {

// The totals of every object: one depth-0 entry per base name over the selection (per base
// name and what `split` keeps apart, when given), the members of every group instance
// counted when `explodeGroups` is on, in the order the census first meets each; each entry's
// node is the first object counted in it. `objects`, when given, gets each entry's objects.
CensusTable FlatCensus(INode* const* selection, std::size_t count, bool explodeGroups,
                       const CensusSplit* split = nullptr,
                       std::vector<RowObjects>* objects = nullptr);

}  // namespace kitroll
