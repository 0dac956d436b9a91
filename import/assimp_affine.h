#pragma once

// Assimp's points and node transformations as affine.h's, for measuring geometry.

#include <assimp/scene.h>

#include "affine.h"

namespace modelimport {

inline Vec3 Point(const aiVector3D& v) {
  return {v.x, v.y, v.z};
}

// A node's transformation, from its own axes to its parent's.
inline Affine Local(const aiMatrix4x4& m) {
  Affine a;
  a.rows = {{{m.a1, m.a2, m.a3}, {m.b1, m.b2, m.b3}, {m.c1, m.c2, m.c3}}};
  a.offset = {m.a4, m.b4, m.c4};
  return a;
}

}  // namespace modelimport
