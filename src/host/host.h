#pragma once

// The Win32 half of the host interface: the core interface handed to a utility, the
// plug-in base classes, custom controls and the host's window helpers.

#include <windows.h>

#include "scene.h"

constexpr DWORD APPENDROLL_CLOSED = 1;
constexpr int CBT_CHECK = 1;

class Interface {
 public:
  virtual int GetSelNodeCount() = 0;
  // The i-th selected node, 0-based; null outside the selection.
  virtual INode* GetSelNode(int i) = 0;
  // Modal select-by-name dialog, no filter; true when the user confirmed, and the
  // selection is then what was picked.
  virtual bool DoHitByNameDialog() = 0;
  virtual HWND GetMAXHWnd() = 0;
  virtual HWND AddRollupPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc,
                             const char* title, LPARAM param = 0, DWORD flags = 0) = 0;
  virtual void DeleteRollupPage(HWND page) = 0;
  // The live node with this handle, or null once it has been deleted.
  virtual INode* GetINodeByHandle(NodeHandle handle) = 0;

 protected:
  ~Interface() = default;
};

class IUtil {
 public:
  virtual void CloseUtility() = 0;

 protected:
  ~IUtil() = default;
};

class UtilityObj {
 public:
  virtual void BeginEditParams(Interface* ip, IUtil* iu) = 0;
  virtual void EndEditParams(Interface* ip, IUtil* iu) = 0;
  virtual void SelectionSetChanged(Interface*, IUtil*) {}
  virtual void DeleteThis() = 0;
  virtual void SetStartupParam(const char*) {}

 protected:
  ~UtilityObj() = default;
};

class ClassDesc {
 public:
  virtual int IsPublic() = 0;
  virtual void* Create(BOOL loading = FALSE) = 0;
  virtual const char* ClassName() = 0;
  virtual SClass_ID SuperClassID() = 0;
  virtual Class_ID ClassID() = 0;
  virtual const char* Category() = 0;
  virtual int OkToCreate(Interface*) { return 1; }
  virtual void ResetClassParams(BOOL) {}

 protected:
  ~ClassDesc() = default;
};

class ICustButton {
 public:
  virtual void SetType(int type) = 0;
  virtual void SetHighlightColor(COLORREF color) = 0;
  virtual void SetCheck(BOOL checked) = 0;
  virtual BOOL IsChecked() = 0;

 protected:
  ~ICustButton() = default;
};

class ICustEdit {
 public:
  // Writes at most size-1 characters and a NUL.
  virtual void GetText(char* buffer, int size) = 0;
  // A null text empties the field.
  virtual void SetText(const char* text) = 0;

 protected:
  ~ICustEdit() = default;
};

// Registers the window classes "CustButton" and "CustEdit".
HOSTAPI void InitCustomControls(HINSTANCE hInst);
// Null when the window is not of the matching custom class.
HOSTAPI ICustButton* GetICustButton(HWND control);
HOSTAPI void ReleaseICustButton(ICustButton* button);
HOSTAPI ICustEdit* GetICustEdit(HWND control);
HOSTAPI void ReleaseICustEdit(ICustEdit* edit);
HOSTAPI void DisableAccelerators();
HOSTAPI void EnableAccelerators();
HOSTAPI BOOL AcceleratorsEnabled();
HOSTAPI void CenterWindow(HWND window, HWND parent);
