#pragma once

// The census's record as JSON, for the writers of this library.

#include <nlohmann/json.hpp>

#include "output/census_record.h"

namespace kitroll {

using Json = nlohmann::ordered_json;

// {"options", "attributes", "inputs": [{"path", "nodes": [NODE, ...]}, ...]}, where each
// input's nodes are its selection less the members that the collector counts through their
// heads, each group head followed by its members one level down, depth first, and
// NODE = {"name", "level" (members only: 1, 2, ...), "group" (heads only), "texts" (when the
// node has one: one per attribute, null where it has none)}. Names, texts and paths hold
// their bytes, each as the character of its value, as a scene file holds names.
Json RecordJson(const CensusRecord& record);

}  // namespace kitroll
