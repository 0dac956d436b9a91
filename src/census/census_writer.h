#pragma once

#include <cstdio>

#include "attrib/attrib_table.h"
#include "census/census_table.h"

// Writes the census as tab-separated lines to `file` (text mode): indented name, count
// and, unless attributes are ignored, one field per attribute, " " for a missing text.
// Without subgroups only depth-0 entries are written. False on any write error.
bool WriteCensus(std::FILE* file, const CensusTable& table, const AttribTable& attribs,
                 bool ignoreAttributes, bool showSubgroups);
