#pragma once

// Models measured through ImportModel and its reader process: each node's texts for the
// computed properties, as the tests of the measures compare them.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "import/model_import.h"

namespace geometry_measured {

using Texts = std::vector<std::optional<std::string>>;

// Writes `bytes` to a file of that name in the test's temporary folder; its path.
std::string Write(const std::string& name, const std::string& bytes);

// The computed properties that Measured asks for, as columns in this order.
extern const std::vector<std::string> kColumns;

// Each node's texts for kColumns, by node name; what the import tells the user goes to
// `warnings` where it is given.
std::map<std::string, Texts> Measured(const std::string& file,
                                      modelimport::ImportOptions options = {},
                                      std::vector<std::string>* warnings = nullptr);

// OBJ objects of a cube of 1 metre, each corner's coordinates replaced where `corners`
// names it ("inf", "nan" as the OBJ reader takes them).
std::string ObjCubes(const std::vector<std::pair<std::string, std::map<int, std::string>>>& cubes);

}  // namespace geometry_measured
