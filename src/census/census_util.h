#pragma once

#include "attrib/attrib_table.h"
#include "census/census_collector.h"
#include "module/rollup_utility.h"

// The census utility: its panel holds the census options and runs "Select Parts".
class CensusUtil : public RollupUtility {
 public:
  CensusUtil();

  ICustButton* selectPartsButton = nullptr;
  ICustButton* attribFileButton = nullptr;
  // The census table, the options and the collector's counters.
  CensusCollector census;
  AttribTable attribs;
};

extern CensusUtil theCensusUtil;
// The census's file label; "None" until a file is chosen.
extern char censusFileLabel[256];

INT_PTR CALLBACK CensusPanelProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
