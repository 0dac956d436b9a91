#pragma once

// Which objects each row of a census counts, where a row shows only its first one's texts.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "attrib/attrib_table.h"
#include "census/census_collector.h"
#include "compare/census_diff.h"
#include "rows/census_rows.h"

namespace kitroll {

// A split that keeps nothing apart, so the census is the one without a split, and notes each
// node that the collector counts into an earlier node's row.
class JoinedObjects final : public CensusSplit {
 public:
  std::uint32_t Hash(INode*) const override { return 0; }
  bool Same(INode* first, INode* joining) const override;

  // The objects of each row of `table`, a census counted with this split: its first object
  // and those that joined it, alike texts together.
  TableObjects Of(const OutputTable& table, const AttribTable& attribs) const;

 private:
  mutable std::unordered_map<INode*, std::vector<INode*>> joined_;
};

// The objects of a census whose objects of one row all have its texts (--split).
TableObjects RowsAsObjects(const OutputTable& table);

}  // namespace kitroll
