/*
 * Adds a utility's two rollup pages when the host opens it and removes them when the host closes
 * it.
 */
#include "rollup_utility.h"

#include "module.h"
#include "resource.h"

void RollupUtility::BeginEditParams(Interface* ip, IUtil* iu) {
  // Set before the pages are added, since their procedures can already run during AddRollupPage.
  this->iu = iu;
  this->ip = ip;
  panelPage =
      ip->AddRollupPage(hInstance, MAKEINTRESOURCEA(panelTemplate_), panelProc_, "Parameter", 0, 0);
  aboutPage = ip->AddRollupPage(hInstance, MAKEINTRESOURCEA(IDD_ABOUT), AboutDlgProc, "About", 0,
                                APPENDROLL_CLOSED);
}

void RollupUtility::EndEditParams(Interface* ip, IUtil*) {
  this->iu = nullptr;
  this->ip = nullptr;
  // ip is the parameter here; the member is already null when the pages get WM_DESTROY.
  ip->DeleteRollupPage(panelPage);
  ip->DeleteRollupPage(aboutPage);
  panelPage = nullptr;
  aboutPage = nullptr;
}

INT_PTR CALLBACK AboutDlgProc(HWND, UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_DESTROY:
      return TRUE;
  }
  return FALSE;
}
