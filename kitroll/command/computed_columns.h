#pragma once

// The columns that the import computes from each node's geometry, beside the file's own
// properties.

#include <string>
#include <vector>

namespace kitroll {

// length, width, thickness, size, area, volume, mesh and shape, as `kitroll properties`
// lists them.
std::vector<std::string> ComputedColumns();

}  // namespace kitroll
