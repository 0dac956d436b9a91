#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "command_panel.h"
#include "host/host.h"
#include "plugin_loader.h"
#include "scene/scene.h"
#include "scene_view.h"

namespace minihost {

// The host: main window with the scene view and the command panel, the selection, the
// open utility, and the services that a utility reaches through Interface and IUtil.
class HostApp final : public Interface, public IUtil {
 public:
  HostApp(HINSTANCE instance, const PluginSet& plugins);
  HostApp(const HostApp&) = delete;
  HostApp& operator=(const HostApp&) = delete;
  ~HostApp();

  bool Create(int show);

  // Interface
  int GetSelNodeCount() override;
  INode* GetSelNode(int i) override;
  bool DoHitByNameDialog() override;
  HWND GetMAXHWnd() override { return main_; }
  HWND AddRollupPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc, const char* title,
                     LPARAM param, DWORD flags) override;
  void DeleteRollupPage(HWND page) override;
  INode* GetINodeByHandle(NodeHandle handle) override;
  // IUtil
  void CloseUtility() override;

  // Ends the open utility, then creates this one and begins its editing.
  void OpenUtility(ClassDesc* desc);
  ClassDesc* OpenUtilityClass() const { return openClass_; }
  // Replaces the selection; the open utility hears of every change.
  void SetSelection(const std::vector<scene::SceneNode*>& nodes);
  void ClickNode(scene::SceneNode* node, bool ctrl);
  void DeleteSelected();
  void SetGroupsOpen(bool open);
  // Loads or saves the scene; false with the file's message.
  bool LoadScene(const std::string& path, std::string& error);
  bool SaveScene(const std::string& path, std::string& error);
  // Whether a File command (Open, Save, Save As) still runs, and the message it showed
  // when it failed (empty otherwise); a script learns each command's outcome from them.
  bool FileCommandRunning() const { return fileCommandRunning_; }
  const std::string& FileCommandError() const { return fileCommandError_; }

  // Accelerators (while enabled) and page keyboard navigation; true when taken.
  bool PreTranslate(MSG& msg);
  // Runs the message loop until the main window is gone; gives the exit code.
  int Run();
  void SetExitCode(int code) { exitCode_ = code; }

  scene::Scene& GetScene() { return scene_; }
  HWND SceneWindow() const { return view_.Window(); }
  // The scene view's item for the node, or null while a closed group hides it.
  HTREEITEM SceneItem(const scene::SceneNode* node) const { return view_.ItemOf(node); }
  HWND UtilitiesPage() const { return utilitiesPage_; }
  // The open utility's rollup pages, in panel order.
  std::vector<HWND> UtilityPages() const;
  CommandPanel& Panel() { return panel_; }

 private:
  static LRESULT CALLBACK MainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK UtilitiesProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  bool OnCreate(HWND hWnd);
  void OnSize();
  void OnCommand(int id);
  void OnFileOpen();
  void OnFileExit();
  // True once saved.
  bool OnFileSave();
  bool OnFileSaveAs();
  // Asks "Save changes to NAME?" when the scene differs from its file; false when the
  // user cancels or the save does not happen, and what was asked for must not go on.
  bool SaveChangesFirst();
  // Runs a File command, keeping what it reported for a script to read.
  void RunFileCommand(const std::function<void()>& command);
  void CreateUtilitiesPage();
  void RemoveUtilityPage(HWND page);
  void NotifySelection();
  void UpdateTitle();
  void ShowError(const char* caption, const std::string& message);

  HINSTANCE instance_;
  std::vector<ClassDesc*> utilities_;
  scene::Scene scene_;
  HWND main_ = nullptr;
  SceneView view_;
  CommandPanel panel_;
  HWND utilitiesPage_ = nullptr;
  HACCEL accelerators_ = nullptr;
  ClassDesc* openClass_ = nullptr;
  UtilityObj* openUtility_ = nullptr;
  std::string scenePath_;
  // The scene as last loaded or saved, fingerprinted: it has unsaved changes when it
  // differs.
  std::uint64_t saved_ = 0;
  bool fileCommandRunning_ = false;
  std::string fileCommandError_;
  int exitCode_ = 0;
  bool running_ = false;
};

}  // namespace minihost
