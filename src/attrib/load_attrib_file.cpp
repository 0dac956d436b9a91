#include "attrib/load_attrib_file.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kPathChars = 256;
constexpr int kLabelChars = 256;

}  // namespace

int LoadAttribFile(HWND owner, char* label, AttribTable& table) {
  char path[kPathChars] = "";
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = "Attributes (*.att)\0*.att\0";
  ofn.lpstrFile = path;
  ofn.nMaxFile = kPathChars;
  ofn.Flags = OFN_FILEMUSTEXIST;
  ofn.lpstrDefExt = "att";
  if (!GetOpenFileNameA(&ofn)) {
    // Cancelled or failed alike: no message either way.
    CommDlgExtendedError();
    label[0] = '\0';
    return 0;
  }
  const char* name = ofn.nFileOffset < std::strlen(path) ? path + ofn.nFileOffset : path;
  std::snprintf(label, kLabelChars, "%s", name);
  table.clear();
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return 0;
  ReadAttribFile(file, table);
  std::fclose(file);
  return 1;
}
