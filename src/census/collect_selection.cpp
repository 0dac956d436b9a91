#include "census/collect_selection.h"

#include <vector>

void CollectSelection(Interface* ip, CensusCollector& census) {
  // Nothing reads the census while the dialog is up, so a confirmed selection can be
  // counted straight over the previous census; a cancel leaves it empty.
  if (!ip->DoHitByNameDialog()) {
    census.Reset();
    return;
  }
  std::vector<INode*> selection;
  int n = ip->GetSelNodeCount();
  for (int i = 0; i < n; ++i) selection.push_back(ip->GetSelNode(i));
  census.Recount(selection.data(), selection.size());
}
