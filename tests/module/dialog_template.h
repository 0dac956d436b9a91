#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A classic dialog template as the resource holds it, with class atoms given by name.
struct DialogItem {
  int id;
  std::string windowClass;
  std::string text;
  int x, y, cx, cy;
  DWORD style;
};

struct DialogTemplate {
  DWORD style;
  int x, y, cx, cy;
  std::string caption;
  int pointSize;
  std::string font;
  std::vector<DialogItem> items;
};

// Reads the DIALOG resource `id` of `module`; fails the calling test when it is missing
// or is an extended template.
DialogTemplate ReadDialogTemplate(HMODULE module, int id);
