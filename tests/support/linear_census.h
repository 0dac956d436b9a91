#pragma once

#include <cstdint>

#include "census/census_table.h"

namespace testsupport {

// The census as a plain reading of its rules gives it: recursive, and every lookup a
// search of the whole table from the start. The reference for the indexed collector and
// the baseline of its benchmark.
class LinearCensus {
 public:
  CensusTable table;
  int explodeGroups = 1;
  std::int32_t groupCounter = 0, startDepth = 0, currentGroupDepth = 0;

  void Reset() {
    table.clear();
    groupCounter = startDepth = currentGroupDepth = 0;
  }

  void VisitNode(INode* node, int depth) {
    bool head = node->IsGroupHead();
    bool member = node->IsGroupMember();
    if (explodeGroups && head) ++groupCounter;
    if (depth == currentGroupDepth && member) return;
    if (!explodeGroups && member) return;
    std::int32_t group = 0;
    if (explodeGroups && member)
      group = groupCounter;
    else if (head)
      group = groupCounter;
    CensusEntry candidate{node, BaseName(node->GetName()), 1, head ? 1 : 0, group, depth};
    for (CensusEntry& e : table) {
      if (e.name == candidate.name && Key(e) == Key(candidate)) {
        ++e.count;
        return;
      }
    }
    table.push_back(candidate);
    if (!head) return;
    std::int32_t saved = currentGroupDepth;
    currentGroupDepth = depth;
    for (int j = 0; j < node->NumberOfChildren(); ++j) VisitNode(node->GetChildNode(j), depth + 1);
    currentGroupDepth = saved;
  }

 private:
  static std::int32_t Key(const CensusEntry& e) { return e.isGroupHead ? 0 : e.group; }
};

}  // namespace testsupport
