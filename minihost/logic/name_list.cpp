#include "name_list.h"

#include <algorithm>
#include <unordered_set>

#include "selection_rules.h"

namespace minihost {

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
  std::vector<SceneNode*> out;
  std::unordered_set<const SceneNode*> taken;
  taken.reserve(order.size());
  for (int i : order) {
    if (i < 0 || static_cast<std::size_t>(i) >= entries.size()) continue;
    SceneNode* n = entries[static_cast<std::size_t>(i)].node;
    std::vector<SceneNode*> add =
        n->GroupHead() && !n->GroupOpen() ? WholeGroup(n) : std::vector<SceneNode*>{n};
    for (SceneNode* a : add)
      if (taken.insert(a).second) out.push_back(a);
  }
  return out;
}

}  // namespace minihost
