#pragma once

// The select-by-name dialog's list: the nodes in scene order, depth-first, closed groups as
// their head only.

#include <string>
#include <vector>

#include "scene/scene.h"

namespace scene {

struct NameListEntry {
  SceneNode* node;
  int depth;
};

std::vector<NameListEntry> BuildNameList(const Scene& scene);

// The entry as the list shows it: two spaces a level, a group head in brackets.
std::string NameListText(const NameListEntry& entry);

// The node name that a list text shows, without its indent and a head's brackets when
// `head` is true.
std::string NameFromListText(const std::string& text, bool head);

// The selection that picking these entries (indices into `entries`, as BuildNameList gives
// them) gives: list order, a closed group's head expanded to its whole group, no node twice.
std::vector<SceneNode*> PickedSelection(const std::vector<NameListEntry>& entries,
                                        const std::vector<int>& picked);

}  // namespace scene
