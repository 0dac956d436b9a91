#include "census/collect_selection.h"

#include <vector>

void CollectSelection(Interface* ip, CensusCollector& census) {
  census.Reset();
  if (!ip->DoHitByNameDialog()) return;
  std::vector<INode*> selection;
  int n = ip->GetSelNodeCount();
  for (int i = 0; i < n; ++i) selection.push_back(ip->GetSelNode(i));
  census.VisitNodes(selection.data(), selection.size(), census.startDepth);
}
