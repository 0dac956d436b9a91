#pragma once

// Whether a node's meshes make closed surfaces, and the volume that they enclose.

#include <cstddef>

struct aiScene;

namespace modelimport {

// The polygons of some meshes of the scene, whose points of one position are one point
// (readers split a mesh by material and repeat a corner for each normal), welded across
// the meshes: whether they make closed surfaces, each edge shared by exactly two polygons
// that run along it in opposite directions, and the volume that they enclose in the meshes'
// own axes, its sign by their winding.
struct Surface {
  bool closed = false;
  double volume = 0;
};

// `meshes` holds `count` indices into the scene's meshes; an index that is out of range, or
// a mesh without faces, makes no closed surface.
Surface SurfaceOf(const aiScene& scene, const unsigned* meshes, std::size_t count);

}  // namespace modelimport
