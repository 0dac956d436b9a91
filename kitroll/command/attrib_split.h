#pragma once

// `kitroll census --split`: objects of one base name and match key merge only when their
// attribute texts agree.

#include <cstdint>
#include <vector>

#include "attrib/attrib_table.h"
#include "census/census_collector.h"

namespace kitroll {

// Two nodes are the same when, for every attribute of the table, both have no text or
// both have the same text; a missing text and an empty one differ.
class AttribTextSplit final : public CensusSplit {
 public:
  explicit AttribTextSplit(const AttribTable& table);
  std::uint32_t Hash(INode* node) const override;
  bool Same(INode* a, INode* b) const override;

 private:
  std::vector<std::int32_t> ids_;  // each id of the table once
};

}  // namespace kitroll
