#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "output/census_output.h"

namespace kitroll {

namespace {

class FlatCounter {
 public:
  explicit FlatCounter(bool explodeGroups) : explodeGroups_(explodeGroups) {}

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
    auto [at, added] = index_.try_emplace(name, table_.size());
    if (added)
      table_.push_back(CensusEntry{node, std::string(name), 1, 0, 0, 0});
    else
      ++table_[at->second].count;
  }

  bool explodeGroups_;
  CensusTable table_;
  std::unordered_map<std::string_view, std::size_t> index_;
  std::vector<std::pair<INode*, int>> open_;
};

}  // namespace

CensusTable FlatCensus(INode* const* selection, std::size_t count, bool explodeGroups) {
  FlatCounter counter(explodeGroups);
  for (std::size_t i = 0; i < count; ++i) counter.Visit(selection[i]);
  return counter.Take();
}

}  // namespace kitroll
