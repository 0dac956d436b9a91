#pragma once

// The area of a mesh's polygons: in the mesh's own axes, and as a placing takes them. A
// polygon with fewer than three corners, or a corner that is not one of the mesh's points,
// has none.

#include "affine.h"

struct aiMesh;

namespace modelimport {

double OwnArea(const aiMesh& mesh);

// Their area as `place` takes them, for any linear map: through its cofactors, which take
// each polygon's normal as the map takes the polygon.
double PlacedArea(const aiMesh& mesh, const Linear& place);

}  // namespace modelimport
