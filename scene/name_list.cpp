#include "name_list.h"

#include <algorithm>

#include "selection_rules.h"

namespace scene {

std::vector<NameListEntry> BuildNameList(const Scene& scene) {
  std::vector<NameListEntry> out;
  scene.ForEach([&](SceneNode& n, int depth) {
    if (ShownInSceneView(&n)) out.push_back({&n, depth});
  });
  return out;
}

std::string NameListText(const NameListEntry& entry) {
  std::string text(static_cast<std::size_t>(std::max(entry.depth, 0)) * 2, ' ');
  return entry.node->GroupHead() ? text + "[" + entry.node->Name() + "]"
                                 : text + entry.node->Name();
}

std::string NameFromListText(const std::string& text, bool head) {
  std::string name = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  if (head && name.size() >= 2 && name.front() == '[' && name.back() == ']')
    name = name.substr(1, name.size() - 2);
  return name;
}

std::vector<SceneNode*> PickedSelection(const std::vector<NameListEntry>& entries,
                                        const std::vector<int>& picked) {
  std::vector<int> order = picked;
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  // A closed group's members are never entries of their own, and two closed heads among
  // the entries never lie one inside the other, so distinct entries give distinct nodes
  // and no set of the nodes taken is needed.
  std::vector<SceneNode*> out;
  out.reserve(order.size());
  for (int i : order) {
    if (i < 0 || static_cast<std::size_t>(i) >= entries.size()) continue;
    SceneNode* n = entries[static_cast<std::size_t>(i)].node;
    if (n->GroupHead() && !n->GroupOpen()) {
      const std::vector<SceneNode*> group = WholeGroup(n);
      out.insert(out.end(), group.begin(), group.end());
    } else {
      out.push_back(n);
    }
  }
  return out;
}

}  // namespace scene
