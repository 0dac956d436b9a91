#include "rows/row_objects.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "attrib/attrib_store.h"
#include "scene/group_walk.h"

namespace kitroll {

namespace {

// What the collector counted into each entry, and the heads that it merged without walking
// them, as it counts them.
class ObjectsObserver : public CensusObserver {
 public:
  ObjectsObserver(const CensusCollector& collector, const AttribTable& shown)
      : collector_(collector), shown_(shown) {}

  const std::string* input = nullptr;  // the path of the input being counted
  std::vector<RowObjects> rows;

  void Counted(std::size_t at, INode* node, bool added) override {
    if (added) {
      rows.push_back(RowObjects{{node}, {}});
      return;
    }
    rows[at].objects.push_back(node);
    if (node->IsGroupHead() && collector_.explodeGroups) Merged(at, node);
  }

 private:
  // Notes `head`, merged into entry `at` unwalked, where its members are not the first's.
  void Merged(std::size_t at, INode* head) {
    auto first = firstMembers_.find(at);
    if (first == firstMembers_.end())
      first = firstMembers_.emplace(at, Members(collector_.table[at].node)).first;
    const std::vector<std::string> members = Members(head);
    if (members == first->second) return;
    std::vector<std::string> unlike;
    std::set_difference(members.begin(), members.end(), first->second.begin(), first->second.end(),
                        std::back_inserter(unlike));
    rows[at].groups.push_back(MergedGroup{head, input, static_cast<std::int64_t>(unlike.size())});
  }

  // Every member under `node` (none unless it is a group head), through nested groups, each
  // as its chain of base names below `node`, whether it heads a group, and its texts; sorted,
  // so that groups of the same members in another order compare equal.
  std::vector<std::string> Members(INode* node) const {
    std::vector<std::string> out;
    if (!node->IsGroupHead()) return out;
    // The chain of each level met so far; a node's is its head's, one level up, and its own.
    std::vector<std::string> chains{""};
    scene::ForEachBelow(node, [&](INode* child, int level) {
      chains.resize(static_cast<std::size_t>(level) + 1);
      std::string& chain = chains[static_cast<std::size_t>(level)];
      chain = chains[static_cast<std::size_t>(level) - 1];
      chain += BaseNameView(child->GetName());
      chain += '\0';
      std::string described = chain + (child->IsGroupHead() ? 'g' : 'o');
      // Each text's length first, so that no two sets of texts describe alike.
      for (const AttribDef& def : shown_) {
        const std::optional<std::string_view> text = ViewAttribText(child, def.id);
        described += text ? std::to_string(text->size()) + ':' + std::string(*text) : "-";
      }
      out.push_back(std::move(described));
      return child->IsGroupHead();
    });
    std::sort(out.begin(), out.end());
    return out;
  }

  const CensusCollector& collector_;
  const AttribTable& shown_;
  std::unordered_map<std::size_t, std::vector<std::string>> firstMembers_;
};

}  // namespace

CensusTable CountObjects(CensusCollector& collector, const CountedInput* inputs, std::size_t count,
                         const AttribTable& shown, std::vector<RowObjects>& objects) {
  ObjectsObserver observer(collector, shown);
  collector.observer = &observer;
  collector.Reset();
  for (std::size_t i = 0; i < count; ++i) {
    observer.input = &inputs[i].path;
    collector.VisitNodes(inputs[i].selection.data(), inputs[i].selection.size(),
                         collector.startDepth);
  }
  collector.observer = nullptr;
  objects = std::move(observer.rows);
  return std::move(collector.table);
}

}  // namespace kitroll
