// A utility plug-in for MiniHost's own tests: a panel with a check-type CustButton that opens
// the select-by-name dialog, a CustEdit that switches the accelerators off while it has the
// focus, a check box, a combo box, and labels that show what the host did to the utility.

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <climits>
#include <cstdint>
#include <string>

#include "host/plugin.h"
#include "probe_resource.h"

#ifndef PROBE_VERSION
#define PROBE_VERSION VERSION_3DSMAX
#endif

#define PROBE_EXPORT extern "C" __declspec(dllexport)

namespace {

HINSTANCE instance = nullptr;
volatile int* volatile crashTarget = nullptr;

struct Life {
  int begun = 0;
  int ended = 0;
  int changes = 0;
};

Life life;

std::string SelectionNames(Interface* ip) {
  std::string names;
  for (int i = 0; i < ip->GetSelNodeCount(); ++i)
    names += std::string(i ? "," : "") + ip->GetSelNode(i)->GetName();
  return names;
}

class ProbeUtil final : public UtilityObj {
 public:
  void BeginEditParams(Interface* ip, IUtil* iu) override;
  void EndEditParams(Interface* ip, IUtil* iu) override;
  void SelectionSetChanged(Interface* ip, IUtil*) override;
  void DeleteThis() override {}

  void ShowLife() const;
  void Pick();

  Interface* ip = nullptr;
  IUtil* iu = nullptr;
  HWND panel = nullptr;
  HWND about = nullptr;
  ICustButton* pick = nullptr;
};

ProbeUtil probe;

void ProbeUtil::ShowLife() const {
  std::string text =
      "opened " + std::to_string(life.begun) + " closed " + std::to_string(life.ended);
  SetDlgItemTextA(panel, IDC_PROBE_LIFE, text.c_str());
}

// The button stays pressed while the dialog is up and is released afterwards.
void ProbeUtil::Pick() {
  std::string text = std::string(pick->IsChecked() ? "pressed, " : "not pressed, ") +
                     (ip->DoHitByNameDialog() ? "picked " + SelectionNames(ip) : "cancelled");
  SetDlgItemTextA(panel, IDC_PROBE_PICKED, text.c_str());
  pick->SetCheck(FALSE);
}

// Shows the file the user chose in an open dialog, or that it was cancelled.
void Browse(HWND panel) {
  char file[MAX_PATH] = "";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = panel;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  bool chosen = GetOpenFileNameA(&ofn) != FALSE;
  std::string name = file;
  name = name.substr(name.find_last_of("\\/") + 1);
  SetDlgItemTextA(panel, IDC_PROBE_PICKED, chosen ? ("chose " + name).c_str() : "no file");
}

// Two columns, the selected nodes as rows with their position as image index.
void FillRows(HWND list, Interface* ip) {
  const char* titles[] = {"Name", "Children"};
  for (int c = 0; c < 2; ++c) {
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 80;
    col.pszText = const_cast<char*>(titles[c]);
    SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&col));
  }
  for (int i = 0; i < ip->GetSelNodeCount(); ++i) {
    INode* node = ip->GetSelNode(i);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = i;
    item.iImage = i % 2;
    item.pszText = const_cast<char*>(node->GetName());
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    std::string children = std::to_string(node->NumberOfChildren());
    item.mask = LVIF_TEXT;
    item.iSubItem = 1;
    item.pszText = children.data();
    SendMessageA(list, LVM_SETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
  }
}

INT_PTR CALLBACK ListProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      FillRows(GetDlgItem(hWnd, IDC_PROBE_ROWS), probe.ip);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) EndDialog(hWnd, IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK PanelProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      probe.pick = GetICustButton(GetDlgItem(hWnd, IDC_PROBE_PICK));
      probe.pick->SetType(CBT_CHECK);
      probe.pick->SetHighlightColor(RGB(192, 255, 192));
      for (const char* item : {"Alpha", "Beta", "Gamma"})
        SendDlgItemMessageA(hWnd, IDC_PROBE_CHOICE, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(item));
      return TRUE;
    case WM_DESTROY:
      ReleaseICustButton(probe.pick);
      probe.pick = nullptr;
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_PROBE_PICK:
          probe.Pick();
          break;
        case IDC_PROBE_FIELD:
          if (HIWORD(wParam) == EN_SETFOCUS) DisableAccelerators();
          if (HIWORD(wParam) == EN_KILLFOCUS) EnableAccelerators();
          break;
        case IDC_PROBE_BROWSE:
          Browse(hWnd);
          break;
        case IDC_PROBE_SHOW:
          DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_PROBE_LIST), hWnd, ListProc, 0);
          break;
        case IDC_PROBE_CRASH:
          // A faulty plug-in, for the host's crash report.
          *crashTarget = 1;
          break;
        case IDOK:
          probe.iu->CloseUtility();
          break;
      }
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK AboutProc(HWND, UINT msg, WPARAM, LPARAM) {
  return msg == WM_INITDIALOG;
}

void ProbeUtil::BeginEditParams(Interface* ip, IUtil* iu) {
  this->ip = ip;
  this->iu = iu;
  ++life.begun;
  panel = ip->AddRollupPage(instance, MAKEINTRESOURCEA(IDD_PROBE_PANEL), PanelProc, "Probe");
  about = ip->AddRollupPage(instance, MAKEINTRESOURCEA(IDD_PROBE_ABOUT), AboutProc, "About", 0,
                            APPENDROLL_CLOSED);
  ShowLife();
}

void ProbeUtil::EndEditParams(Interface* ip, IUtil*) {
  ++life.ended;
  ip->DeleteRollupPage(panel);
  ip->DeleteRollupPage(about);
  panel = about = nullptr;
  this->ip = nullptr;
  this->iu = nullptr;
}

void ProbeUtil::SelectionSetChanged(Interface* ip, IUtil*) {
  ++life.changes;
  std::string text = "changes " + std::to_string(life.changes) + ": " + SelectionNames(ip);
  SetDlgItemTextA(panel, IDC_PROBE_CHANGES, text.c_str());
}

class Desc final : public ClassDesc {
 public:
  Desc(const char* name, SClass_ID super, int isPublic, Class_ID id)
      : name_(name), super_(super), public_(isPublic), id_(id) {}
  int IsPublic() override { return public_; }
  void* Create(BOOL) override { return super_ == UTILITY_CLASS_ID ? &probe : nullptr; }
  const char* ClassName() override { return name_; }
  SClass_ID SuperClassID() override { return super_; }
  Class_ID ClassID() override { return id_; }
  const char* Category() override { return "MiniHost Tests"; }

 private:
  const char* name_;
  SClass_ID super_;
  int public_;
  Class_ID id_;
};

// Only the first is a public utility: the others test what the Utilities page leaves out.
Desc probeDesc("Probe", UTILITY_CLASS_ID, 1, Class_ID(0x1234abcd, 0x1));
Desc hiddenDesc("Hidden", UTILITY_CLASS_ID, 0, Class_ID(0x1234abcd, 0x2));
Desc otherDesc("Other", 0x10, 1, Class_ID(0x1234abcd, 0x3));
ClassDesc* const classes[] = {&probeDesc, &hiddenDesc, &otherDesc};

}  // namespace

// Broken copies: one that never returns from its entry point or from LibClassDesc, one
// that faults in its entry point, one whose LibClassDesc gives a pointer to nothing, one
// with another class count.
#define PROBE_HANG_ENTRY 1
#define PROBE_HANG_CLASS_DESC 2
#ifndef PROBE_CLASS_COUNT
#define PROBE_CLASS_COUNT 3
#endif

void NeverReturn() {
  for (;;) Sleep(1000);
}

BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD reason, LPVOID) {
  instance = hinstDLL;
#if PROBE_HANG == PROBE_HANG_ENTRY
  if (reason == DLL_PROCESS_ATTACH) NeverReturn();
#elif defined(PROBE_CRASH_ENTRY)
  if (reason == DLL_PROCESS_ATTACH) *crashTarget = 1;
#else
  (void)reason;
#endif
  return TRUE;
}

PROBE_EXPORT const char* LibDescription() {
  return "MiniHost probe";
}

PROBE_EXPORT int LibNumberClasses() {
  return PROBE_CLASS_COUNT;
}

PROBE_EXPORT ClassDesc* LibClassDesc(int i) {
#if PROBE_HANG == PROBE_HANG_CLASS_DESC
  NeverReturn();
#endif
#ifdef PROBE_BAD_CLASS_DESC
  return reinterpret_cast<ClassDesc*>(static_cast<std::uintptr_t>(0x10 + i));
#endif
  return i >= 0 && i < 3 ? classes[i] : nullptr;
}

#ifndef PROBE_WITHOUT_LIBVERSION
PROBE_EXPORT ULONG LibVersion() {
  return PROBE_VERSION;
}
#endif

PROBE_EXPORT ULONG CanAutoDefer() {
  return 0;
}

// How often the host has begun and ended the utility and reported a selection change.
PROBE_EXPORT void ProbeCounts(int* begun, int* ended, int* changes) {
  *begun = life.begun;
  *ended = life.ended;
  *changes = life.changes;
}
