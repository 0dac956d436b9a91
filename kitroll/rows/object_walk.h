#pragma once

// Every object of a selection, each group instance's members included.

#include <cstddef>
#include <functional>

#include "host/scene.h"

namespace kitroll {

// Calls `visit` for each selected node (level 0) and, below a group head, each of its members
// one level down, nested groups' too, in depth-first order as the census meets them; every
// instance of a group is walked. A member selected together with its group is met through its
// head only; without `explodeGroups` a group's members are passed over.
void ForEachObject(INode* const* selection, std::size_t count, bool explodeGroups,
                   const std::function<void(INode*, int level)>& visit);

}  // namespace kitroll
