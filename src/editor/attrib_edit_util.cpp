#include "attrib_edit_util.h"

#include "resource.h"

char attribEditFileLabel[256] = "None";

AttribEditUtil::AttribEditUtil() : RollupUtility(IDD_ATTRIB_PANEL, AttribEditPanelProc) {}

void AttribEditUtil::SelectionSetChanged(Interface*, IUtil*) {}

INT_PTR CALLBACK AttribEditPanelProc(HWND, UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
    case WM_DESTROY:
    case WM_COMMAND:
      return TRUE;
  }
  return FALSE;
}
