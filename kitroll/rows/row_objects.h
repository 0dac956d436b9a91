#pragma once

// What a census row stands for beyond the first object whose texts it shows: every object
// counted into it, and the groups merged into it whose members were never walked.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "attrib/attrib_table.h"
#include "census/census_collector.h"
#include "census/census_table.h"
#include "rows/counted_input.h"

namespace kitroll {

// A group head counted into an earlier row of its name, so that its members were not
// walked, while they differ from those of the row's first group.
struct MergedGroup {
  INode* head = nullptr;
  const std::string* input = nullptr;  // the path of the input it came from
  // Its members that the first group has no like of (name under the group and texts): those
  // that no row counts.
  std::int64_t uncounted = 0;
};

struct RowObjects {
  std::vector<INode*> objects;  // in the order counted; the first is the row's node
  std::vector<MergedGroup> groups;
};

// The census of the inputs' selections one after the other as `collector` counts them with
// its settings, and in `objects` what it counted into each entry. Groups are compared by the
// texts of `shown` (none: by names only).
CensusTable CountObjects(CensusCollector& collector, const CountedInput* inputs, std::size_t count,
                         const AttribTable& shown, std::vector<RowObjects>& objects);

}  // namespace kitroll
