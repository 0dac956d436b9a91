/*
 * Runs the panel that shows and edits one attribute text on one scene node. Panel messages arrive
 * in AttribEditPanelProc, which works on the single theAttribEditUtil, while a change of selection
 * comes straight to SelectionSetChanged. Both paths meet in target and currentId, which together
 * pick the text that is read or stored. The control pointers are set on WM_INITDIALOG and null
 * again after WM_DESTROY; the table and the file label outlive the panel, so a reopened one lists
 * the same attributes.
 */
#include "attrib_edit_util.h"

#include <cstring>

#include "attrib/attrib_store.h"
#include "attrib/load_attrib_file.h"
#include "resource.h"

char attribEditFileLabel[256] = "None";

namespace {

// The Data field is read through a buffer of this size, so a stored text keeps at most
// one character less.
constexpr int kDataReadSize = 132;
constexpr COLORREF kPressedColour = RGB(192, 255, 192);

}  // namespace

AttribEditUtil::AttribEditUtil() : RollupUtility(IDD_ATTRIB_PANEL, AttribEditPanelProc) {}

INode* AttribEditUtil::TargetNode() {
  // ip is null while the utility is closed, and then no handle can be resolved.
  if (target == 0 || ip == nullptr) return nullptr;
  return ip->GetINodeByHandle(target);
}

void AttribEditUtil::SelectionSetChanged(Interface* ip, IUtil*) {
  // With no node or several selected, the earlier target stays, so Get and Put go on working on
  // it.
  if (ip->GetSelNodeCount() != 1) return;
  INode* node = ip->GetSelNode(0);
  if (node == nullptr) return;
  target = node->GetHandle();
  ShowAttribText(currentId);
}

void AttribEditUtil::ShowAttribText(std::int32_t id) {
  INode* node = TargetNode();
  if (node == nullptr || dataEdit == nullptr) return;
  const std::optional<std::string> text = GetAttribText(node, id);
  dataEdit->SetText(text ? text->c_str() : nullptr);
}

void AttribEditUtil::StoreAttribText(std::int32_t id) {
  INode* node = TargetNode();
  if (node == nullptr || dataEdit == nullptr) return;
  // The field is read twice: first here to learn the length, then into a host block of just that
  // size. For "Oak" the length is 3, and the block and the chunk take 4 bytes with the NUL.
  char scratch[kDataReadSize] = {};
  dataEdit->GetText(scratch, kDataReadSize);
  const std::uint32_t length = static_cast<std::uint32_t>(std::strlen(scratch));
  // The chunk takes the buffer and frees it with the host's allocator.
  char* text = static_cast<char*>(HostMalloc(length + 1));
  if (text == nullptr) return;
  dataEdit->GetText(text, static_cast<int>(length + 1));
  text[length] = '\0';
  PutAttribText(node, text, length + 1, id);
}

void AttribEditUtil::FillAttribList(HWND panel) {
  HWND list = GetDlgItem(panel, IDC_ATTRIB_LIST);
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  if (attribs.empty()) {
    currentId = 0;
    return;
  }
  // ChooseAttrib uses the list position as an index into attribs, so entries must stay in table
  // order; a sorting list style would break that match.
  for (const AttribDef& def : attribs) {
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(def.name.c_str()));
  }
  currentId = attribs[0].id;
  // CB_SETCURSEL sends no CBN_SELCHANGE, which is why currentId is set by hand above.
  SendMessageA(list, CB_SETCURSEL, 0, 0);
}

namespace {

void InitPanel(HWND panel) {
  theAttribEditUtil.dataEdit = GetICustEdit(GetDlgItem(panel, IDC_DATA));
  theAttribEditUtil.attribFileButton = GetICustButton(GetDlgItem(panel, IDC_ATTRIB_FILE));
  theAttribEditUtil.attribFileButton->SetType(CBT_CHECK);
  theAttribEditUtil.attribFileButton->SetHighlightColor(kPressedColour);
  SetDlgItemTextA(panel, IDC_FILE_LABEL, attribEditFileLabel);
  theAttribEditUtil.FillAttribList(panel);
}

void ReleasePanel() {
  ReleaseICustEdit(theAttribEditUtil.dataEdit);
  ReleaseICustButton(theAttribEditUtil.attribFileButton);
  // Null pointers make ShowAttribText and StoreAttribText return early once the panel is gone.
  theAttribEditUtil.dataEdit = nullptr;
  theAttribEditUtil.attribFileButton = nullptr;
}

void ChooseAttribFile(HWND panel) {
  if (!LoadAttribFile(theAttribEditUtil.ip->GetMAXHWnd(), attribEditFileLabel,
                      theAttribEditUtil.attribs)) {
    std::strcpy(attribEditFileLabel, "None");
  }
  SetDlgItemTextA(panel, IDC_FILE_LABEL, attribEditFileLabel);
  // A check button stays pressed after the click, so it is released here, whether or not a file
  // was loaded.
  theAttribEditUtil.attribFileButton->SetCheck(FALSE);
  theAttribEditUtil.FillAttribList(panel);
}

void ChooseAttrib(HWND panel) {
  const LRESULT i = SendDlgItemMessageA(panel, IDC_ATTRIB_LIST, CB_GETCURSEL, 0, 0);
  // No entry is selected (CB_ERR) when the list is empty.
  if (i < 0 || static_cast<std::size_t>(i) >= theAttribEditUtil.attribs.size()) return;
  theAttribEditUtil.currentId = theAttribEditUtil.attribs[static_cast<std::size_t>(i)].id;
  theAttribEditUtil.ShowAttribText(theAttribEditUtil.currentId);
}

}  // namespace

INT_PTR CALLBACK AttribEditPanelProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      InitPanel(hWnd);
      return TRUE;
    case WM_DESTROY:
      ReleasePanel();
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_ATTRIB_FILE:
          ChooseAttribFile(hWnd);
          break;
        case IDC_GET:
          theAttribEditUtil.ShowAttribText(theAttribEditUtil.currentId);
          break;
        case IDC_PUT:
          theAttribEditUtil.StoreAttribText(theAttribEditUtil.currentId);
          break;
        case IDC_ATTRIB_LIST:
          if (HIWORD(wParam) == CBN_SELCHANGE) ChooseAttrib(hWnd);
          break;
        case IDC_DATA:
          // Host accelerators are off while the field has the focus, so that typed keys go to the
          // text and not to shortcuts.
          if (HIWORD(wParam) == EN_SETFOCUS) DisableAccelerators();
          if (HIWORD(wParam) == EN_KILLFOCUS) EnableAccelerators();
          break;
        case IDOK:
          theAttribEditUtil.iu->CloseUtility();
          break;
      }
      return TRUE;
  }
  return FALSE;
}
