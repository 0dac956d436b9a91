#pragma once

// The one walk below a node, which every walk over a group's members takes: the module's
// census aside, which keeps its own.

#include <functional>

#include "host/scene.h"

namespace scene {

// Calls `visit` for each child of `top` (level 1) and, where `visit` returns true for a
// node, for each of that node's children one level down, depth first and in order; a null
// child is passed over. A walk over a group's members returns whether the node heads a
// group. Without recursion, so that deep nesting cannot exhaust the stack; a node's number
// of children is asked again at every step.
void ForEachBelow(INode* top, const std::function<bool(INode* node, int level)>& visit);

}  // namespace scene
