#pragma once

// The record's form in the JSON census, for the writer and the reader of this library.

#include <string>

#include "record/census_record.h"

namespace kitroll {

// Each option under its name in the record, with the flag that changes it from its default.
struct RecordOption {
  const char* name;
  const char* flag;
  bool byDefault;
  bool CensusSettings::*member;
};

inline constexpr RecordOption kRecordOptions[] = {
    {"explodeGroups", "--no-explode", true, &CensusSettings::explodeGroups},
    {"showSubgroups", "--no-subgroups", true, &CensusSettings::showSubgroups},
    {"ignoreAttributes", "--ignore-attributes", false, &CensusSettings::ignoreAttributes},
    {"split", "--split", false, &CensusSettings::split},
    {"flat", "--flat", false, &CensusSettings::flat},
    {"looseNames", "--loose-names", false, &CensusSettings::looseNames},
    {"fractions", "--fractions", false, &CensusSettings::fractions},
};

// How many of the options, from the first, every record of this version holds; a record
// made before the later ones were added lacks them, and was made without them.
inline constexpr std::size_t kFirstRecordOptions = 5;

// The options' member that names the property by which the nodes were named, or null.
inline constexpr const char* kNameByOption = "nameBy";
// The options' member that holds the --sort keys as given, or null; a record made before it
// lacks it, and was made without.
inline constexpr const char* kSortOption = "sort";

// The options' members that name the units, as --units and --file-units name them.
inline constexpr const char* kUnitsOption = "units";
inline constexpr const char* kFileUnitsOption = "fileUnits";
// The options' member that holds what the sizes were rounded to, or null; a record made
// before it lacks it, and was made without.
inline constexpr const char* kRoundOption = "round";

// The record as the value of the census document's member "census", indented as a member of
// a document pretty-printed with two spaces: {"options": {NAME: true|false, ..., "nameBy":
// PROPERTY or null, "sort": KEYS or null, "units": UNIT, "fileUnits": UNIT, "round": STEP or null},
// "attributes": [{"id", "name"}, ...], "inputs": [{"path", "unitAssumed" (only where its sizes
// took the file units: true), "nodes": [NODE, ...]}, ...]}.
// Each input's nodes are its selection less the members that the collector counts through
// their heads, each group head followed by its members one level down, depth first, one a
// line: NODE = {"name", "level" (members only: 1, 2, ...), "group" (heads only: true),
// "texts" (when the node has one: one per attribute, null where it has none)}. Names, texts
// and paths hold their bytes, each as the character of its value, as a scene file holds
// names.
std::string RecordText(const CensusRecord& record);

}  // namespace kitroll
