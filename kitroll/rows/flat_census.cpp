#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rows/flat_census.h"
#include "rows/object_walk.h"
#include "rows/row_objects.h"

namespace kitroll {

namespace {

class FlatCounter {
 public:
  FlatCounter(const CensusSplit* split, std::vector<RowObjects>* objects)
      : split_(split), objects_(objects) {}

  // Counts one object into the row of its base name and texts.
  void Count(INode* node) {
    // The key views the node's own name, which outlives the count; the entries' copies
    // move as the table grows.
    std::string_view name = BaseNameView(node->GetName());
    std::vector<std::size_t>& rows = index_[name];
    const auto row = std::find_if(rows.begin(), rows.end(), [&](std::size_t at) {
      return split_ == nullptr || split_->Same(table_[at].node, node);
    });
    if (row != rows.end()) {
      ++table_[*row].count;
      if (objects_ != nullptr) (*objects_)[*row].objects.push_back(node);
      return;
    }
    rows.push_back(table_.size());
    table_.push_back(CensusEntry{node, std::string(name), 1, 0, 0, 0});
    if (objects_ != nullptr) objects_->push_back(RowObjects{{node}, {}});
  }

  CensusTable Take() { return std::move(table_); }

 private:
  const CensusSplit* split_;
  std::vector<RowObjects>* objects_;
  CensusTable table_;
  // The rows of each base name, one per set of texts that the split keeps apart.
  std::unordered_map<std::string_view, std::vector<std::size_t>> index_;
};

}  // namespace

CensusTable FlatCensus(INode* const* selection, std::size_t count, bool explodeGroups,
                       const CensusSplit* split, std::vector<RowObjects>* objects) {
  if (objects != nullptr) objects->clear();
  FlatCounter counter(split, objects);
  ForEachObject(selection, count, explodeGroups,
                [&counter](INode* node, int) { counter.Count(node); });
  return counter.Take();
}

}  // namespace kitroll
