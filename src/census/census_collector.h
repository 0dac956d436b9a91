#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "census/census_table.h"

// A rule that keeps apart nodes of one base name and match key: two nodes merge only when
// Same says so. Hash must agree for every two nodes that Same merges.
class CensusSplit {
 public:
  virtual ~CensusSplit() = default;
  virtual std::uint32_t Hash(INode* node) const = 0;
  virtual bool Same(INode* a, INode* b) const = 0;
};

// Told of each node that the collector counts, as it counts it.
class CensusObserver {
 public:
  virtual ~CensusObserver() = default;
  // `node` went into the entry at `entry` of the table, which it started when `added`.
  virtual void Counted(std::size_t entry, INode* node, bool added) = 0;
};

// Builds the census from visited nodes: one entry per base name and match key (0 for
// loose objects and group heads, the group number for group members), counting every
// later node of the same name and key into the first such entry.
class CensusCollector {
 public:
  CensusTable table;
  int explodeGroups = 1;
  int ignoreAttributes = 0;
  // None in the module. Given, an entry also needs the split's consent to take a node.
  const CensusSplit* split = nullptr;
  // None in the module. Given, it is told of every node counted.
  CensusObserver* observer = nullptr;
  std::int32_t groupCounter = 0, startDepth = 0, currentGroupDepth = 0;

  // Empties the table and zeroes the three counters.
  void Reset();
  // Counts `node`, seen at `depth`, and when it starts an entry of its own as a group
  // head, its members one level deeper.
  void VisitNode(INode* node, int depth);
  // VisitNode for each of `count` nodes in order, all at `depth`: the same census, with
  // the index looked up ahead so that large selections do not wait on memory.
  void VisitNodes(INode* const* nodes, std::size_t count, int depth);
  // Reset, then VisitNodes at startDepth: the census of a new run. The entries of the
  // previous census are written over instead of destroyed first, as writing an entry
  // loads its memory anyway and a pass of its own over a large table costs as much again.
  void Recount(INode* const* nodes, std::size_t count);

 private:
  // One slot of the open-addressing index over the table, 0 when empty. With 2^k slots
  // and at most 2^(k-1) entries, an entry's position plus one fits in the low k bits; the
  // high bits keep those of the entry's hash, so that most mismatches are told apart
  // without reading the entry. Four bytes a slot keep a large index small enough to stay
  // in cache against the scene and the table streaming past it.
  using Slot = std::uint32_t;
  // Empties the index and zeroes the three counters.
  void ResetIndex();
  // Entries of the census being built; during Recount the table ends in entries of the
  // previous census that are still to be written over.
  std::size_t Counted() const { return table.size() - stale_; }
  // Adds an entry after the counted ones.
  void Append(CensusEntry entry);
  // Counts one node; true when it was appended as a group head, whose members follow.
  bool Count(INode* node, std::int32_t depth);
  // The slot of the first entry with this name and match key (that the split lets take
  // `node`), or the empty slot where it belongs.
  Slot& Find(std::string_view name, std::int32_t matchKey, std::uint32_t hash, INode* node);
  // The hash of the name and match key, with the split's of `node` when there is one.
  std::uint32_t HashOf(std::string_view name, std::int32_t matchKey, INode* node) const;
  // Starts loading the index slot where `node`, to be visited at `depth`, will be looked
  // up, taking it as a member of group `memberGroup` (0 at top level) unless it is a head.
  // A guess that proves wrong, as after a nested head, costs only time.
  void Prefetch(INode* node, std::int32_t memberGroup, std::int32_t depth);
  // Whether the index is large enough for looking ahead to pay.
  bool LookingAhead() const;
  // Makes room for `entries` entries, keeping the index at most half full.
  void Reserve(std::size_t entries);
  // The slot for the entry at `position` with this hash, and the position a slot holds.
  Slot SlotOf(std::uint32_t hash, std::size_t position) const;
  std::size_t PositionOf(Slot slot) const;
  // The index must describe exactly the table; it is rebuilt if the table was changed
  // from outside.
  void SyncIndex();

  std::vector<Slot> slots_;
  std::size_t indexed_ = 0;
  std::size_t stale_ = 0;
};
