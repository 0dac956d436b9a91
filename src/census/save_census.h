#pragma once

#include <windows.h>

#include "attrib/attrib_table.h"
#include "census/census_collector.h"

// The module's path buffer for census files; it holds the last path chosen.
extern char censusFilePath[256];

// Asks for a file name with the common save dialog and writes the census to it in text
// mode. 1 when the file was written and closed without error; 0 after a cancel, a file
// that cannot be created or replaced, or any failed write, and then an old file of that
// name is left as it was.
int SaveCensus(HWND owner, bool showSubgroups, const CensusCollector& census,
               const AttribTable& attribs);
