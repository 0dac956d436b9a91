#pragma once

// A row's picture: triangles in the scene's axes, seen in the one view that every picture
// of a page shares, drawn as the paths of an SVG picture.

#include <string>
#include <vector>

#include "import/shape_chunks.h"

namespace kitroll {

using modelimport::Point3;
using modelimport::Triangle;

// The picture's drawing space: an SVG viewBox from 0 to this along both axes.
constexpr int kPictureSize = 200;

// Whether the front of the triangle (its corners counter-clockwise) is turned to the view:
// isometric, from +x +y +z toward the origin, y up.
bool FacesView(const Triangle& triangle);

// The triangles that face the view as SVG paths, fitted into the drawing space: each
// flat-shaded by how it faces the light, painted far to near (by the depth of its centre);
// one path for each run of triangles of one shade, its colour in `color`, which the page's
// style fills and strokes with. Empty when no triangle faces the view.
std::string DrawTriangles(const std::vector<Triangle>& triangles);

}  // namespace kitroll
