#pragma once

// How clicks in the scene view and picks in the select-by-name dialog become a selection,
// as the host does it: a closed group is picked as a whole, an open one lets its members be
// picked alone.

#include <vector>

#include "scene/scene.h"

namespace scene {

// The head and its members, depth-first (a member that heads a group brings its own).
std::vector<SceneNode*> WholeGroup(SceneNode* head);

// What one click on `node` picks: the whole outermost closed group it lies in, the whole
// group when it is a head itself, otherwise the node alone.
std::vector<SceneNode*> ClickPick(SceneNode* node);

// The selection after a click on `node` (null: empty space). A plain click replaces the
// selection; with Ctrl the pick is added, or removed when the clicked node's pick is
// already selected.
std::vector<SceneNode*> SelectionAfterClick(const std::vector<SceneNode*>& current, SceneNode* node,
                                            bool ctrl);

// Whether the scene view shows the node: no closed group hides it.
bool ShownInSceneView(const SceneNode* node);

}  // namespace scene
