#include "rows/row_objects.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "attrib/attrib_store.h"
#include "scene/group_walk.h"

namespace kitroll {

namespace {

// The collector's walk again, step for step (census/census_collector.cpp), keeping what it
// forgets: which entry took each node, and which heads it merged without walking them.
class ObjectWalk {
 public:
  ObjectWalk(bool explodeGroups, const CensusSplit* split, const AttribTable& shown)
      : explode_(explodeGroups), split_(split), shown_(shown) {}

  void Visit(INode* node, const std::string* input) {
    struct Frame {
      INode* head;
      std::int32_t depth;
      int next;
      std::int32_t savedGroupDepth;
    };
    std::vector<Frame> open;
    auto visit = [&](INode* n, std::int32_t d) {
      if (!Count(n, d, input)) return;
      open.push_back(Frame{n, d, 0, currentGroupDepth_});
      currentGroupDepth_ = d;
    };
    visit(node, 0);
    while (!open.empty()) {
      Frame& top = open.back();
      // The member count is read again at every step, as the collector reads it.
      if (top.next < top.head->NumberOfChildren()) {
        INode* child = top.head->GetChildNode(top.next++);
        visit(child, top.depth + 1);
      } else {
        currentGroupDepth_ = top.savedGroupDepth;
        open.pop_back();
      }
    }
  }

  CensusTable table;
  std::vector<RowObjects> rows;

 private:
  bool Count(INode* node, std::int32_t depth, const std::string* input) {
    if (node == nullptr) return false;
    const bool head = node->IsGroupHead();
    const bool member = node->IsGroupMember();
    if (explode_ && head) ++groupCounter_;
    if (depth == currentGroupDepth_ && member) return false;
    if (!explode_ && member) return false;
    const std::int32_t group = (explode_ && member) || head ? groupCounter_ : 0;
    // The key views the node's own name, which outlives the walk; the entries' copies move
    // as the table grows.
    const std::string_view name = BaseNameView(node->GetName());
    const Key key{name, head ? 0 : group};
    const auto [first, added] = index_.try_emplace(key, table.size());
    // The entries of one name and key, one per set of texts that the split keeps apart.
    std::size_t* last = nullptr;
    for (std::size_t at = added ? kNone : first->second; at != kNone; at = nextSame_[at]) {
      last = &nextSame_[at];
      if (split_ != nullptr && !split_->Same(table[at].node, node)) continue;
      ++table[at].count;
      rows[at].objects.push_back(node);
      if (head && explode_) Merged(at, node, input);
      return false;
    }
    if (last != nullptr) *last = table.size();
    nextSame_.push_back(kNone);
    table.push_back(CensusEntry{node, std::string(name), 1, head ? 1 : 0, group, depth});
    rows.push_back(RowObjects{{node}, {}});
    return head;
  }

  // Notes `head`, merged into entry `at` unwalked, where its members are not the first's.
  void Merged(std::size_t at, INode* head, const std::string* input) {
    auto first = firstMembers_.find(at);
    if (first == firstMembers_.end())
      first = firstMembers_.emplace(at, Members(table[at].node)).first;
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

  bool explode_;
  const CensusSplit* split_;
  const AttribTable& shown_;
  std::int32_t groupCounter_ = 0;
  std::int32_t currentGroupDepth_ = 0;
  struct Key {
    std::string_view name;
    std::int32_t matchKey;
    bool operator==(const Key& other) const {
      return matchKey == other.matchKey && name == other.name;
    }
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return std::hash<std::string_view>{}(key.name) ^
             static_cast<std::size_t>(static_cast<std::uint32_t>(key.matchKey)) *
                 0x9e3779b97f4a7c15ull;
    }
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // The first entry of each name and match key, and after each entry the next of its name
  // and key (kNone: none), which only a split makes.
  std::unordered_map<Key, std::size_t, KeyHash> index_;
  std::vector<std::size_t> nextSame_;
  std::unordered_map<std::size_t, std::vector<std::string>> firstMembers_;
};

bool SameEntry(const CensusEntry& a, const CensusEntry& b) {
  return a.node == b.node && a.name == b.name && a.count == b.count &&
         a.isGroupHead == b.isGroupHead && a.group == b.group && a.depth == b.depth;
}

}  // namespace

std::optional<std::vector<RowObjects>> CollectedObjects(const CensusTable& table,
                                                        const CountedInput* inputs,
                                                        std::size_t count, bool explodeGroups,
                                                        const CensusSplit* split,
                                                        const AttribTable& shown) {
  ObjectWalk walk(explodeGroups, split, shown);
  for (std::size_t i = 0; i < count; ++i)
    for (INode* node : inputs[i].selection) walk.Visit(node, &inputs[i].path);
  if (walk.table.size() != table.size() ||
      !std::equal(table.begin(), table.end(), walk.table.begin(), SameEntry))
    return std::nullopt;
  return std::move(walk.rows);
}

}  // namespace kitroll
