#pragma once

#include "host/host.h"

// The page life that both utilities share: their own panel, titled "Parameter", and the
// About page, which starts closed. The page procedures reach their utility as the
// module's single static instance, so the page parameter is 0.
class RollupUtility : public UtilityObj {
 public:
  RollupUtility(int panelTemplate, DLGPROC panelProc)
      : panelTemplate_(panelTemplate), panelProc_(panelProc) {}

  void BeginEditParams(Interface* ip, IUtil* iu) override;
  void EndEditParams(Interface* ip, IUtil* iu) override;
  void DeleteThis() override {}

  IUtil* iu = nullptr;
  Interface* ip = nullptr;
  HWND panelPage = nullptr;
  HWND aboutPage = nullptr;

 private:
  int panelTemplate_;
  DLGPROC panelProc_;
};

INT_PTR CALLBACK AboutDlgProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
