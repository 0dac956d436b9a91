#pragma once

#include <cstdint>

#include "attrib/attrib_table.h"
#include "module/rollup_utility.h"

// The attribute editor: reads and writes one attribute text at a time on its target,
// the node that was last selected alone.
class AttribEditUtil : public RollupUtility {
 public:
  AttribEditUtil();

  // Makes a lone selected node the target and shows its text for the current attribute.
  void SelectionSetChanged(Interface* ip, IUtil* iu) override;

  // "Get": shows the target's text for `id` in the Data field; a missing text empties it.
  void ShowAttribText(std::int32_t id);
  // "Put": stores the Data field, cut to its first 131 characters, as the target's text
  // for `id`.
  void StoreAttribText(std::int32_t id);
  // Refills the drop-down list from the table and makes its first entry current.
  void FillAttribList(HWND panel);

  ICustEdit* dataEdit = nullptr;
  ICustButton* attribFileButton = nullptr;
  AttribTable attribs;
  std::int32_t currentId = 0;
  // Kept as a handle and resolved through the host before every use, so a deleted
  // node is never touched. 0 until the first lone selection; the host gives no node 0.
  NodeHandle target = 0;

 private:
  // The live target node, or null when there is none or it has been deleted.
  INode* TargetNode();
};

extern AttribEditUtil theAttribEditUtil;
// The editor's file label; "None" until a file is chosen.
extern char attribEditFileLabel[256];

INT_PTR CALLBACK AttribEditPanelProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
