#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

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

 private:
  struct Key {
    std::string name;
    std::int32_t matchKey;
    bool operator==(const Key& o) const { return matchKey == o.matchKey && name == o.name; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };

  // Counts one node; true when it was appended as a group head, whose members follow.
  bool Count(INode* node, std::int32_t depth);
  // The index must describe exactly the table; it is rebuilt if the table was changed
  // from outside.
  void SyncIndex();

  // (name, match key) -> index of the first entry with them.
  std::unordered_map<Key, std::size_t, KeyHash> first_;
  std::size_t indexed_ = 0;
};
