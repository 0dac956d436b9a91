#include "census/save_census.h"

#include <commdlg.h>

#include <cstdio>

#include "census/census_writer.h"

char censusFilePath[256];

int SaveCensus(HWND owner, bool showSubgroups, const CensusCollector& census,
               const AttribTable& attribs) {
  censusFilePath[0] = '\0';
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = "Kitrolls (*.txt)\0*.txt\0";
  ofn.lpstrFile = censusFilePath;
  ofn.nMaxFile = sizeof censusFilePath;
  ofn.Flags = OFN_OVERWRITEPROMPT;
  ofn.lpstrDefExt = "txt";
  if (!GetSaveFileNameA(&ofn)) {
    // Cancelled or failed alike: no message either way.
    CommDlgExtendedError();
    return 0;
  }
  std::FILE* file = std::fopen(censusFilePath, "w");
  if (file == nullptr) return 0;
  // A full disk must not pass for a saved census: the window stays open on 0.
  bool written =
      WriteCensus(file, census.table, attribs, census.ignoreAttributes != 0, showSubgroups);
  bool closed = std::fclose(file) == 0;
  return written && closed ? 1 : 0;
}
