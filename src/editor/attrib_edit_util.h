#pragma once

#include <cstdint>

#include "attrib/attrib_table.h"
#include "module/rollup_utility.h"

// The attribute editor: reads and writes one attribute text at a time on its target,
// the node that was last selected alone.
class AttribEditUtil : public RollupUtility {
 public:
  AttribEditUtil();

  void SelectionSetChanged(Interface* ip, IUtil* iu) override;

  ICustEdit* dataEdit = nullptr;
  ICustButton* attribFileButton = nullptr;
  AttribTable attribs;
  std::int32_t currentId = 0;
  // Kept as a handle and resolved through the host before every use, so a deleted
  // node is never touched.
  NodeHandle target = 0;
};

extern AttribEditUtil theAttribEditUtil;
// The editor's file label; "None" until a file is chosen.
extern char attribEditFileLabel[256];

INT_PTR CALLBACK AttribEditPanelProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
