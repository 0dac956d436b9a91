#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "census/census_table.h"

// Builds the census from visited nodes: one entry per base name and match key (0 for
// loose objects and group heads, the group number for group members), counting every
// later node of the same name and key into the first such entry.
class CensusCollector {
 public:
  CensusTable table;
  int explodeGroups = 1;
  int ignoreAttributes = 0;
  std::int32_t groupCounter = 0, startDepth = 0, currentGroupDepth = 0;

  // Empties the table and zeroes the three counters.
  void Reset();
  // Counts `node`, seen at `depth`, and when it starts an entry of its own as a group
  // head, its members one level deeper.
  void VisitNode(INode* node, int depth);
  // VisitNode for each of `count` nodes in order, all at `depth`: the same census, with
  // the index looked up ahead so that large selections do not wait on memory.
  void VisitNodes(INode* const* nodes, std::size_t count, int depth);

 private:
  // One slot of the open-addressing index over the table: the hash of an entry's name and
  // match key, and the entry's position plus one (0 for an empty slot).
  struct Slot {
    std::uint32_t hash;
    std::uint32_t entry;
  };

  // Counts one node; true when it was appended as a group head, whose members follow.
  bool Count(INode* node, std::int32_t depth);
  // The slot of the first entry with this name and match key, or the empty slot where it
  // belongs.
  Slot& Find(std::string_view name, std::int32_t matchKey, std::uint32_t hash);
  // Starts loading the index slot where `node`, to be visited at `depth`, will be looked
  // up, taking it as a member of group `memberGroup` (0 at top level) unless it is a head.
  // A guess that proves wrong, as after a nested head, costs only time.
  void Prefetch(INode* node, std::int32_t memberGroup, std::int32_t depth);
  // Whether the index is large enough for looking ahead to pay.
  bool LookingAhead() const;
  // Makes room for one more entry, keeping the index at most half full.
  void Reserve(std::size_t entries);
  // The index must describe exactly the table; it is rebuilt if the table was changed
  // from outside.
  void SyncIndex();

  std::vector<Slot> slots_;
  std::size_t indexed_ = 0;
};
