#include "census/save_census.h"

#include <commdlg.h>

#include "census/census_writer.h"
#include "census/replace_file.h"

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
  // Written in full beside the old census before it replaces it, so that a full disk keeps
  // the old one; the window stays open on 0.
  bool saved = ReplaceFileWith(censusFilePath, [&](std::FILE* file) {
    return WriteCensus(file, census.table, attribs, census.ignoreAttributes != 0, showSubgroups);
  });
  return saved ? 1 : 0;
}
