#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "output/census_output.h"
#include "output/row_objects.h"

namespace kitroll {

namespace {

class FlatCounter {
 public:
  FlatCounter(bool explodeGroups, const CensusSplit* split, std::vector<RowObjects>* objects)
      : explodeGroups_(explodeGroups), split_(split), objects_(objects) {}

  // Counts a selected node and, for a group head, every member of it: as the census
  // walks the first instance of a group, here for every instance.
  void Visit(INode* node) {
    // A member selected together with its group is counted through its head only.
    if (node == nullptr || node->IsGroupMember()) return;
    Count(node);
    if (!node->IsGroupHead()) return;
    // Nested groups are walked without recursion, so that deep nesting cannot exhaust the
    // stack.
    open_.push_back({node, 0});
    while (!open_.empty()) {
      auto& [head, next] = open_.back();
      if (next >= head->NumberOfChildren()) {
        open_.pop_back();
        continue;
      }
      INode* child = head->GetChildNode(next++);
      if (child == nullptr || (!explodeGroups_ && child->IsGroupMember())) continue;
      Count(child);
      if (child->IsGroupHead()) open_.push_back({child, 0});
    }
  }

  CensusTable Take() { return std::move(table_); }

 private:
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

  bool explodeGroups_;
  const CensusSplit* split_;
  std::vector<RowObjects>* objects_;
  CensusTable table_;
  // The rows of each base name, one per set of texts that the split keeps apart.
  std::unordered_map<std::string_view, std::vector<std::size_t>> index_;
  std::vector<std::pair<INode*, int>> open_;
};

}  // namespace

CensusTable FlatCensus(INode* const* selection, std::size_t count, bool explodeGroups,
                       const CensusSplit* split, std::vector<RowObjects>* objects) {
  if (objects != nullptr) objects->clear();
  FlatCounter counter(explodeGroups, split, objects);
  for (std::size_t i = 0; i < count; ++i) counter.Visit(selection[i]);
  return counter.Take();
}

}  // namespace kitroll
