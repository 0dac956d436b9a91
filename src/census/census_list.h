#pragma once

#include <windows.h>

#include "attrib/attrib_table.h"
#include "census/census_collector.h"

// What the census list window shows: the census with its options, and the census's own
// attribute table.
struct CensusListSource {
  const CensusCollector& census;
  const AttribTable& attribs;
};

// Runs the list window modally over the window active at the moment; returns when it
// closes.
void ShowCensusList(const CensusListSource& source);

// Gives the list view its row images and its columns: "Name", "Count" and, unless
// attributes are ignored, one per attribute.
void SetupCensusColumns(HWND list, const CensusListSource& source);

// Rebuilds the rows of the list window `window` in table order; without subgroups only
// the depth-0 entries.
void FillCensusRows(HWND window, bool showSubgroups);
