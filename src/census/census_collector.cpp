#include "census/census_collector.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

std::int32_t MatchKey(bool head, std::int32_t group) {
  return head ? 0 : group;
}

std::int32_t MatchKey(const CensusEntry& e) {
  return MatchKey(e.isGroupHead != 0, e.group);
}

// FNV-1a over the name, then the match key mixed in; names are short, so this beats a
// general-purpose string hash.
std::uint32_t Hash(std::string_view name, std::int32_t matchKey) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(matchKey)) * 0x9e3779b97f4a7c15ull;
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ull;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// How many nodes ahead the index is looked up: enough to cover a memory access.
constexpr int kLookAhead = 8;
// Below this many slots the index stays in cache and looking ahead costs more than it saves.
constexpr std::size_t kLookAheadSlots = std::size_t{1} << 15;

}  // namespace

void CensusCollector::Reset() {
  table.clear();
  stale_ = 0;
  ResetIndex();
}

void CensusCollector::ResetIndex() {
  // Table and index keep their room: the next census is likely of the same size.
  std::fill(slots_.begin(), slots_.end(), Slot{0});
  indexed_ = 0;
  groupCounter = 0;
  startDepth = 0;
  currentGroupDepth = 0;
}

std::uint32_t CensusCollector::HashOf(std::string_view name, std::int32_t matchKey,
                                      INode* node) const {
  const std::uint32_t hash = Hash(name, matchKey);
  if (split == nullptr) return hash;
  std::uint64_t h =
      (static_cast<std::uint64_t>(split->Hash(node)) << 32 | hash) * 0xbf58476d1ce4e5b9ull;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

CensusCollector::Slot& CensusCollector::Find(std::string_view name, std::int32_t matchKey,
                                             std::uint32_t hash, INode* node) {
  const std::uint32_t mask = static_cast<std::uint32_t>(slots_.size() - 1);
  for (std::uint32_t pos = hash & mask;; pos = (pos + 1) & mask) {
    Slot& slot = slots_[pos];
    if (slot == 0) return slot;
    if ((slot & ~mask) == (hash & ~mask)) {
      const CensusEntry& e = table[PositionOf(slot)];
      if (MatchKey(e) == matchKey && e.name == name &&
          (split == nullptr || split->Same(e.node, node)))
        return slot;
    }
  }
}

CensusCollector::Slot CensusCollector::SlotOf(std::uint32_t hash, std::size_t position) const {
  const std::uint32_t mask = static_cast<std::uint32_t>(slots_.size() - 1);
  return (hash & ~mask) | static_cast<std::uint32_t>(position + 1);
}

std::size_t CensusCollector::PositionOf(Slot slot) const {
  return (slot & (slots_.size() - 1)) - 1;
}

void CensusCollector::Reserve(std::size_t entries) {
  if (2 * entries <= slots_.size()) return;
  std::size_t size = 16;
  while (size < 2 * entries) size *= 2;
  // The slots keep too little of each hash to be moved, so the index is built again from
  // the entries it held; a repeated name and key keeps pointing at its first entry.
  slots_.assign(size, Slot{0});
  for (std::size_t i = 0; i < indexed_; ++i) {
    const CensusEntry& e = table[i];
    std::uint32_t hash = HashOf(e.name, MatchKey(e), e.node);
    Slot& slot = Find(e.name, MatchKey(e), hash, e.node);
    if (slot == 0) slot = SlotOf(hash, i);
  }
}

void CensusCollector::SyncIndex() {
  if (indexed_ == Counted()) return;
  indexed_ = Counted();
  slots_.clear();
  Reserve(Counted() + 1);
}

void CensusCollector::Append(CensusEntry entry) {
  if (stale_ == 0) {
    table.push_back(std::move(entry));
    return;
  }
  table[table.size() - stale_--] = std::move(entry);
}

bool CensusCollector::LookingAhead() const {
  return slots_.size() >= kLookAheadSlots;
}

void CensusCollector::Prefetch(INode* node, std::int32_t memberGroup, std::int32_t depth) {
  if (node == nullptr || !LookingAhead()) return;
  bool head = node->IsGroupHead();
  // Members that Count will skip need no slot.
  if (node->IsGroupMember() && (depth == currentGroupDepth || !explodeGroups)) return;
  std::int32_t matchKey = head ? 0 : memberGroup;
  std::uint32_t hash = HashOf(BaseNameView(node->GetName()), matchKey, node);
  __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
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
  Reserve(Counted() + 1);
  std::string_view name = BaseNameView(node->GetName());
  std::int32_t matchKey = MatchKey(head, group);
  std::uint32_t hash = HashOf(name, matchKey, node);
  Slot& slot = Find(name, matchKey, hash, node);
  if (slot != 0) {
    const std::size_t at = PositionOf(slot);
    ++table[at].count;
    if (observer != nullptr) observer->Counted(at, node, false);
    return false;
  }
  slot = SlotOf(hash, Counted());
  Append(CensusEntry{node, std::string(name), 1, head ? 1 : 0, group, depth});
  indexed_ = Counted();
  if (observer != nullptr) observer->Counted(indexed_ - 1, node, true);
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
  // A host is asked only for children 0..NumberOfChildren()-1, also when looking ahead.
  auto visit = [&](INode* n, std::int32_t d) {
    if (!Count(n, d)) return;
    if (LookingAhead()) {
      int ahead = std::min(kLookAhead, n->NumberOfChildren());
      for (int j = 0; j < ahead; ++j) Prefetch(n->GetChildNode(j), groupCounter, d + 1);
    }
    open.push_back(Frame{n, d, 0, currentGroupDepth});
    currentGroupDepth = d;
  };

  visit(node, depth);
  while (!open.empty()) {
    Frame& top = open.back();
    // The member count is read again at every step.
    int children = top.head->NumberOfChildren();
    if (top.next < children) {
      if (LookingAhead() && top.next + kLookAhead < children)
        Prefetch(top.head->GetChildNode(top.next + kLookAhead), groupCounter, top.depth + 1);
      INode* child = top.head->GetChildNode(top.next++);
      visit(child, top.depth + 1);
    } else {
      currentGroupDepth = top.savedGroupDepth;
      open.pop_back();
    }
  }
}

void CensusCollector::VisitNodes(INode* const* nodes, std::size_t count, int depth) {
  for (std::size_t i = 0; i < count; ++i) {
    if (LookingAhead() && i + kLookAhead < count) Prefetch(nodes[i + kLookAhead], 0, depth);
    VisitNode(nodes[i], depth);
  }
}

void CensusCollector::Recount(INode* const* nodes, std::size_t count) {
  stale_ = table.size();
  ResetIndex();
  VisitNodes(nodes, count, startDepth);
  table.erase(table.end() - static_cast<std::ptrdiff_t>(stale_), table.end());
  stale_ = 0;
}
