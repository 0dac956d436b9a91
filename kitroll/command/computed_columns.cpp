/*
 * Joins the names of the properties computed from geometry and those of the mesh properties into
 * one list of owned strings, geometry first.
 */
#include "computed_columns.h"

#include "import/geometry_properties.h"
#include "import/mesh_properties.h"

namespace kitroll {

std::vector<std::string> ComputedColumns() {
  std::vector<std::string> names;
  for (const std::string_view name : modelimport::ComputedPropertyNames()) names.emplace_back(name);
  for (const std::string_view name : modelimport::MeshPropertyNames()) names.emplace_back(name);
  return names;
}

}  // namespace kitroll
