#pragma once

// The box that a mesh's points fill: in the mesh's own axes, and as a placing takes it.

#include "affine.h"

struct aiMesh;

namespace modelimport {

// The bounds of a mesh's points in its own axes, and whether they are all finite.
struct MeshBox {
  bool finite = true;
  Vec3 low{}, high{};
};

// `mesh` has at least one point.
MeshBox BoxOf(const aiMesh& mesh);

// The bounds of every point added, from one mesh or many.
struct PointBounds {
  bool points = false;  // none added yet
  Vec3 low{}, high{};

  void Add(const Vec3& p);
};

// Adds the points of `mesh`, whose box is `box`, as `place` takes them: the box's two
// corners where `place` takes axes to axes, else every point.
void AddPlaced(const aiMesh& mesh, const MeshBox& box, const Affine& place, PointBounds& bounds);

}  // namespace modelimport
