#include "census_util.h"

#include "census/census_list.h"
#include "census/collect_selection.h"
#include "attrib/load_attrib_file.h"
#include "resource.h"

char censusFileLabel[256] = "None";

CensusUtil::CensusUtil() : RollupUtility(IDD_CENSUS_PANEL, CensusPanelProc) {}

namespace {

constexpr COLORREF kPressedColour = RGB(192, 255, 192);

ICustButton* TakeCheckButton(HWND panel, int id) {
  ICustButton* button = GetICustButton(GetDlgItem(panel, id));
  button->SetType(CBT_CHECK);
  button->SetHighlightColor(kPressedColour);
  return button;
}

void InitPanel(HWND panel) {
  CensusUtil& util = theCensusUtil;
  CheckDlgButton(panel, IDC_EXPLODE_GROUPS,
                 util.census.explodeGroups ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(panel, IDC_IGNORE_ATTRIBS,
                 util.census.ignoreAttributes ? BST_CHECKED : BST_UNCHECKED);
  util.selectPartsButton = TakeCheckButton(panel, IDC_SELECT_PARTS);
  util.attribFileButton = TakeCheckButton(panel, IDC_ATTRIB_FILE);
  SetDlgItemTextA(panel, IDC_FILE_LABEL, censusFileLabel);
}

void ReleasePanel() {
  CensusUtil& util = theCensusUtil;
  ReleaseICustButton(util.selectPartsButton);
  ReleaseICustButton(util.attribFileButton);
  util.selectPartsButton = nullptr;
  util.attribFileButton = nullptr;
}

// Collects the selection and shows the census, also an empty one after a cancel.
void SelectParts() {
  CensusUtil& util = theCensusUtil;
  CollectSelection(util.ip, util.census);
  ShowCensusList({util.census, util.attribs});
  util.selectPartsButton->SetCheck(FALSE);
}

// The label shows what the loader left in it: the file's name, or nothing after a cancel.
void ChooseAttribFile(HWND panel) {
  CensusUtil& util = theCensusUtil;
  LoadAttribFile(panel, censusFileLabel, util.attribs);
  SetDlgItemTextA(panel, IDC_FILE_LABEL, censusFileLabel);
  util.attribFileButton->SetCheck(FALSE);
}

bool IsChecked(HWND panel, int id) {
  return IsDlgButtonChecked(panel, id) == BST_CHECKED;
}

}  // namespace

INT_PTR CALLBACK CensusPanelProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      InitPanel(hWnd);
      return TRUE;
    case WM_DESTROY:
      ReleasePanel();
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_SELECT_PARTS:
          SelectParts();
          break;
        case IDC_ATTRIB_FILE:
          ChooseAttribFile(hWnd);
          break;
        case IDC_EXPLODE_GROUPS:
          theCensusUtil.census.explodeGroups = IsChecked(hWnd, IDC_EXPLODE_GROUPS);
          break;
        case IDC_IGNORE_ATTRIBS:
          theCensusUtil.census.ignoreAttributes = IsChecked(hWnd, IDC_IGNORE_ATTRIBS);
          break;
        case IDOK:
          theCensusUtil.iu->CloseUtility();
          break;
      }
      return TRUE;
  }
  return FALSE;
}
