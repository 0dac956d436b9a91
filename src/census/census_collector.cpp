#include "census/census_collector.h"

#include <functional>
#include <vector>

namespace {

std::int32_t MatchKey(bool head, std::int32_t group) {
  return head ? 0 : group;
}

}  // namespace

std::size_t CensusCollector::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::string>()(k.name);
  return h ^ (std::hash<std::int32_t>()(k.matchKey) + 0x9e3779b9 + (h << 6) + (h >> 2));
}

void CensusCollector::Reset() {
  table.clear();
  first_.clear();
  indexed_ = 0;
  groupCounter = 0;
  startDepth = 0;
  currentGroupDepth = 0;
}

void CensusCollector::SyncIndex() {
  if (indexed_ == table.size()) return;
  first_.clear();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const CensusEntry& e = table[i];
    first_.emplace(Key{e.name, MatchKey(e.isGroupHead != 0, e.group)}, i);
  }
  indexed_ = table.size();
}

bool CensusCollector::Count(INode* node, std::int32_t depth) {
  if (node == nullptr) return false;
  bool head = node->IsGroupHead();
  bool member = node->IsGroupMember();
  // Group numbers advance for every head seen, also for heads skipped or merged below.
  if (explodeGroups && head) ++groupCounter;
  // A member selected together with its group is counted through its head only.
  if (depth == currentGroupDepth && member) return false;
  if (!explodeGroups && member) return false;
  std::int32_t group = (explodeGroups && member) || head ? groupCounter : 0;

  SyncIndex();
  Key key{BaseName(node->GetName()), MatchKey(head, group)};
  auto [it, added] = first_.try_emplace(std::move(key), table.size());
  if (!added) {
    ++table[it->second].count;
    return false;
  }
  table.push_back(CensusEntry{node, it->first.name, 1, head ? 1 : 0, group, depth});
  indexed_ = table.size();
  return head;
}

void CensusCollector::VisitNode(INode* node, int depth) {
  // The members of each open group head, walked without recursion so that deeply nested
  // groups cannot exhaust the stack.
  struct Frame {
    INode* head;
    std::int32_t depth;
    int next;
    std::int32_t savedGroupDepth;
  };
  std::vector<Frame> open;
  auto visit = [&](INode* n, std::int32_t d) {
    if (!Count(n, d)) return;
    open.push_back(Frame{n, d, 0, currentGroupDepth});
    currentGroupDepth = d;
  };

  visit(node, depth);
  while (!open.empty()) {
    Frame& top = open.back();
    // The member count is read again at every step.
    if (top.next < top.head->NumberOfChildren()) {
      INode* child = top.head->GetChildNode(top.next++);
      visit(child, top.depth + 1);
    } else {
      currentGroupDepth = top.savedGroupDepth;
      open.pop_back();
    }
  }
}
