#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene.h"

// One row of the census: the nodes merged under one base name and match key.
struct CensusEntry {
  INode* node;  // the first node counted; the row's attribute texts are read from it
  std::string name;
  std::int32_t count;
  int isGroupHead;
  std::int32_t group;
  std::int32_t depth;
};

// Entries in order of first appearance.
using CensusTable = std::vector<CensusEntry>;

// The name without its trailing digits; the first character always stays.
std::string BaseName(const std::string& name);
// BaseName as a view into `name`, for lookups that need no copy.
std::string_view BaseNameView(std::string_view name);

// Two spaces per level of depth, then the name.
std::string IndentedName(const CensusEntry& entry);
