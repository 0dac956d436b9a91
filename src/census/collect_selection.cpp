#include "census/collect_selection.h"

void CollectSelection(Interface* ip, CensusCollector& census) {
  census.Reset();
  if (!ip->DoHitByNameDialog()) return;
  int n = ip->GetSelNodeCount();
  for (int i = 0; i < n; ++i) census.VisitNode(ip->GetSelNode(i), census.startDepth);
}
