#include "host_app.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "app_resource.h"
#include "path_guard.h"
#include "scene/scene_file.h"
#include "scene/selection_rules.h"
#include "select_by_name.h"
#include "window_self.h"

namespace minihost {

namespace {

constexpr char kMainClass[] = "MiniHostMain";
constexpr char kUtilitiesClass[] = "MiniHostUtilities";
constexpr char kAppName[] = "MiniHost";
constexpr int kPanelWidth = 230;
constexpr int kUtilityButtonBase = 1000;
constexpr int kPageWidth = 190;
constexpr int kRowHeight = 24;
constexpr char kSceneFilter[] = "Scene files (*.json)\0*.json\0All files (*.*)\0*.*\0";

// The scene's file text, hashed (64-bit FNV-1a): a scene of 600,000 nodes is some 40 MB
// of text, and a change that leaves the text as it was is no change to save.
std::uint64_t Fingerprint(const scene::Scene& scene) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : scene::SerializeScene(scene)) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string FileName(const std::string& path) {
  return path.substr(path.find_last_of("\\/") + 1);
}

HFONT GuiFont() {
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HWND AddChild(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w,
              int h, int id) {
  HWND child = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), 0);
  return child;
}

// A scene-file dialog owned by `owner` that leaves the chosen path in `file`.
OPENFILENAMEA SceneFileDialog(HWND owner, char (&file)[MAX_PATH], const char* title, DWORD flags) {
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kSceneFilter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = title;
  ofn.Flags = flags | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  GuardFileDialogPath(ofn);
  return ofn;
}

// IsDialogMessage would turn Enter and Escape into the page's IDOK and IDCANCEL, and a
// utility's Close button is IDOK: on a page they go to the focused control as typed.
bool IsEnterOrEscape(const MSG& msg) {
  bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR;
  return key && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE);
}

}  // namespace

HostApp::HostApp(HINSTANCE instance, const PluginSet& plugins)
    : instance_(instance), utilities_(UtilityClasses(plugins)) {}

HostApp::~HostApp() {
  if (main_) DestroyWindow(main_);
}

bool HostApp::Create(int show) {
  InitCustomControls(instance_);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  WNDCLASSA wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance_;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszMenuName = MAKEINTRESOURCEA(IDR_MAIN_MENU);
  wc.lpszClassName = kMainClass;
  RegisterClassA(&wc);
  wc.lpfnWndProc = UtilitiesProc;
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = kUtilitiesClass;
  RegisterClassA(&wc);
  accelerators_ = LoadAcceleratorsA(instance_, MAKEINTRESOURCEA(IDR_ACCELERATORS));
  if (!CreateWindowExA(0, kMainClass, kAppName, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 820,
                       600, nullptr, nullptr, instance_, this))
    return false;
  ShowWindow(main_, show);
  UpdateWindow(main_);
  return true;
}

bool HostApp::OnCreate(HWND hWnd) {
  main_ = hWnd;
  if (!view_.Create(hWnd, instance_, scene_,
                    [this](scene::SceneNode* node, bool ctrl) { ClickNode(node, ctrl); }))
    return false;
  if (!panel_.Create(hWnd, instance_)) return false;
  CreateUtilitiesPage();
  view_.Refresh();
  UpdateTitle();
  saved_ = Fingerprint(scene_);
  return true;
}

void HostApp::CreateUtilitiesPage() {
  HWND page = CreateWindowExA(0, kUtilitiesClass, "", WS_CHILD, 0, 0, kPageWidth, 10,
                              panel_.Window(), nullptr, instance_, this);
  int y = 4;
  std::vector<std::string> categories;
  for (ClassDesc* d : utilities_) {
    std::string c = d->Category() ? d->Category() : "";
    if (std::find(categories.begin(), categories.end(), c) == categories.end())
      categories.push_back(c);
  }
  for (const std::string& category : categories) {
    AddChild(page, "STATIC", category.c_str(), SS_LEFT, 6, y + 4, kPageWidth - 12, 16, -1);
    y += kRowHeight;
    for (std::size_t i = 0; i < utilities_.size(); ++i) {
      const char* c = utilities_[i]->Category();
      if (category != (c ? c : "")) continue;
      AddChild(page, "BUTTON", utilities_[i]->ClassName(), BS_PUSHBUTTON | WS_TABSTOP, 20, y,
               kPageWidth - 40, kRowHeight - 2, kUtilityButtonBase + static_cast<int>(i));
      y += kRowHeight;
    }
  }
  if (utilities_.empty()) {
    AddChild(page, "STATIC", "No utility plug-ins", SS_CENTER, 6, y + 4, kPageWidth - 12, 16, -1);
    y += kRowHeight;
  }
  SetWindowPos(page, nullptr, 0, 0, kPageWidth, y + 4, SWP_NOMOVE | SWP_NOZORDER);
  utilitiesPage_ = page;
  panel_.AddPage(page, "Utilities", true);
}

int HostApp::GetSelNodeCount() {
  return static_cast<int>(scene_.Selection().size());
}

INode* HostApp::GetSelNode(int i) {
  const auto& sel = scene_.Selection();
  if (i < 0 || static_cast<std::size_t>(i) >= sel.size()) return nullptr;
  return sel[static_cast<std::size_t>(i)];
}

bool HostApp::DoHitByNameDialog() {
  std::vector<scene::SceneNode*> picked;
  if (!RunSelectByName(instance_, main_, scene_, picked)) return false;
  SetSelection(picked);
  return true;
}

HWND HostApp::AddRollupPage(HINSTANCE hInst, const char* dlgTemplate, DLGPROC dlgProc,
                            const char* title, LPARAM param, DWORD flags) {
  HWND page = CreateDialogParamA(hInst, dlgTemplate, panel_.Window(), dlgProc, param);
  if (!page) return nullptr;
  panel_.AddPage(page, title, (flags & APPENDROLL_CLOSED) == 0);
  return page;
}

void HostApp::DeleteRollupPage(HWND page) {
  if (page != utilitiesPage_) RemoveUtilityPage(page);
}

void HostApp::RemoveUtilityPage(HWND page) {
  panel_.RemovePage(page);
  // A field that had the focus and switched the shortcuts off goes without hearing that it
  // lost the focus, so nothing else would switch them on again.
  EnableAccelerators();
}

INode* HostApp::GetINodeByHandle(NodeHandle handle) {
  return scene_.Find(handle);
}

void HostApp::OpenUtility(ClassDesc* desc) {
  CloseUtility();
  auto* utility = static_cast<UtilityObj*>(desc->Create(FALSE));
  if (!utility) return;
  openClass_ = desc;
  openUtility_ = utility;
  utility->BeginEditParams(this, this);
}

void HostApp::CloseUtility() {
  if (!openUtility_) return;
  UtilityObj* utility = openUtility_;
  openUtility_ = nullptr;
  openClass_ = nullptr;
  utility->EndEditParams(this, this);
  utility->DeleteThis();
  // Pages the utility left behind would be shown under the next one.
  for (HWND page : UtilityPages()) RemoveUtilityPage(page);
}

std::vector<HWND> HostApp::UtilityPages() const {
  std::vector<HWND> pages;
  for (HWND p : panel_.Pages())
    if (p != utilitiesPage_) pages.push_back(p);
  return pages;
}

void HostApp::SetSelection(const std::vector<scene::SceneNode*>& nodes) {
  std::vector<scene::SceneNode*> before = scene_.Selection();
  scene_.SetSelection(nodes);
  if (scene_.Selection() == before) return;
  view_.ShowSelection();
  NotifySelection();
}

void HostApp::NotifySelection() {
  if (openUtility_) openUtility_->SelectionSetChanged(this, this);
}

void HostApp::ClickNode(scene::SceneNode* node, bool ctrl) {
  SetSelection(scene::SelectionAfterClick(scene_.Selection(), node, ctrl));
}

void HostApp::DeleteSelected() {
  if (scene_.Selection().empty()) return;
  scene_.DeleteNodes(scene_.Selection());
  view_.Refresh();
  NotifySelection();
}

void HostApp::SetGroupsOpen(bool open) {
  std::vector<scene::SceneNode*> before = scene_.Selection();
  bool changed = false;
  for (scene::SceneNode* n : before) {
    scene::SceneNode* head = n->GroupHead() ? n : nullptr;
    if (!open && !head && n->GroupMember()) head = n->Parent();
    if (head && head->GroupOpen() != open) {
      head->SetGroupOpen(open);
      changed = true;
    }
  }
  if (!changed) return;
  view_.Refresh();
  if (open) return;
  // A member selected alone now stands for its whole closed group.
  std::vector<scene::SceneNode*> after;
  std::unordered_set<const scene::SceneNode*> taken;
  for (scene::SceneNode* n : before) {
    // The members of a group already taken bring nothing new; asking again would be
    // quadratic in the group's size.
    if (taken.count(n) != 0) continue;
    for (scene::SceneNode* p : scene::ClickPick(n))
      if (taken.insert(p).second) after.push_back(p);
  }
  SetSelection(after);
}

bool HostApp::LoadScene(const std::string& path, std::string& error) {
  bool hadSelection = !scene_.Selection().empty();
  if (!scene::LoadSceneFile(path, scene_, error)) return false;
  saved_ = Fingerprint(scene_);
  scenePath_ = path;
  view_.Refresh();
  UpdateTitle();
  if (hadSelection) NotifySelection();
  return true;
}

bool HostApp::SaveScene(const std::string& path, std::string& error) {
  if (!scene::SaveSceneFile(path, scene_, error)) return false;
  saved_ = Fingerprint(scene_);
  scenePath_ = path;
  UpdateTitle();
  return true;
}

void HostApp::UpdateTitle() {
  std::string title = kAppName;
  if (!scenePath_.empty()) title += " - " + FileName(scenePath_);
  SetWindowTextA(main_, title.c_str());
}

void HostApp::ShowError(const char* caption, const std::string& message) {
  fileCommandError_ = message;
  MessageBoxA(main_, message.c_str(), caption, MB_OK | MB_ICONERROR);
}

bool HostApp::SaveChangesFirst() {
  if (Fingerprint(scene_) == saved_) return true;
  std::string question =
      "Save changes to " + (scenePath_.empty() ? "Untitled" : FileName(scenePath_)) + "?";
  switch (MessageBoxA(main_, question.c_str(), kAppName, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return OnFileSave();
    case IDNO:
      return true;
  }
  return false;
}

void HostApp::OnFileOpen() {
  if (!SaveChangesFirst()) return;
  char file[MAX_PATH] = "";
  OPENFILENAMEA ofn = SceneFileDialog(main_, file, "Open", OFN_FILEMUSTEXIST);
  if (!GetOpenFileNameA(&ofn)) return;
  std::string error;
  if (!LoadScene(file, error)) ShowError("Open", error);
}

void HostApp::OnFileExit() {
  if (SaveChangesFirst()) DestroyWindow(main_);
}

bool HostApp::OnFileSave() {
  if (scenePath_.empty()) return OnFileSaveAs();
  std::string error;
  if (SaveScene(scenePath_, error)) return true;
  ShowError("Save", error);
  return false;
}

bool HostApp::OnFileSaveAs() {
  char file[MAX_PATH] = "";
  OPENFILENAMEA ofn = SceneFileDialog(main_, file, "Save As", OFN_OVERWRITEPROMPT);
  ofn.lpstrDefExt = "json";
  if (!GetSaveFileNameA(&ofn)) return false;
  std::string error;
  if (SaveScene(file, error)) return true;
  ShowError("Save As", error);
  return false;
}

void HostApp::RunFileCommand(const std::function<void()>& command) {
  fileCommandError_.clear();
  fileCommandRunning_ = true;
  command();
  fileCommandRunning_ = false;
}

void HostApp::OnCommand(int id) {
  switch (id) {
    case ID_FILE_OPEN:
      RunFileCommand([this] { OnFileOpen(); });
      break;
    case ID_FILE_SAVE:
      RunFileCommand([this] { OnFileSave(); });
      break;
    case ID_FILE_SAVE_AS:
      RunFileCommand([this] { OnFileSaveAs(); });
      break;
    case ID_FILE_EXIT:
      OnFileExit();
      break;
    case ID_EDIT_SELECT_BY_NAME:
      DoHitByNameDialog();
      break;
    case ID_EDIT_DELETE:
      DeleteSelected();
      break;
    case ID_GROUP_OPEN:
      SetGroupsOpen(true);
      break;
    case ID_GROUP_CLOSE:
      SetGroupsOpen(false);
      break;
  }
}

void HostApp::OnSize() {
  RECT rc;
  GetClientRect(main_, &rc);
  int panelWidth = std::min<int>(kPanelWidth, rc.right);
  MoveWindow(view_.Window(), 0, 0, rc.right - panelWidth, rc.bottom, TRUE);
  MoveWindow(panel_.Window(), rc.right - panelWidth, 0, panelWidth, rc.bottom, TRUE);
}

bool HostApp::PreTranslate(MSG& msg) {
  if (AcceleratorsEnabled() && accelerators_ && TranslateAcceleratorA(main_, accelerators_, &msg))
    return true;
  for (HWND w = msg.hwnd; w; w = GetParent(w)) {
    if (GetParent(w) == panel_.Window())
      return !IsEnterOrEscape(msg) && IsDialogMessageA(w, &msg) != FALSE;
    if (w == main_) break;
  }
  return false;
}

int HostApp::Run() {
  running_ = true;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (PreTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

LRESULT CALLBACK HostApp::MainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowSelf<HostApp>(hWnd, msg, lParam);
  switch (msg) {
    case WM_CREATE:
      return self->OnCreate(hWnd) ? 0 : -1;
    case WM_SIZE:
      self->OnSize();
      return 0;
    case WM_COMMAND:
      self->OnCommand(LOWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr->hwndFrom == self->view_.Window()) return self->view_.OnNotify(*hdr);
      break;
    }
    case WM_CLOSE:
      self->OnFileExit();
      return 0;
    case WM_DESTROY:
      self->CloseUtility();
      self->main_ = nullptr;
      // Only the host's own loop is ended: a test that runs the window in its own thread
      // must not find a quit message left behind for its next modal loop.
      if (self->running_) PostQuitMessage(self->exitCode_);
      return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

LRESULT CALLBACK HostApp::UtilitiesProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = WindowSelf<HostApp>(hWnd, msg, lParam);
  switch (msg) {
    case WM_COMMAND: {
      int index = LOWORD(wParam) - kUtilityButtonBase;
      if (HIWORD(wParam) == BN_CLICKED && index >= 0 &&
          static_cast<std::size_t>(index) < self->utilities_.size())
        self->OpenUtility(self->utilities_[static_cast<std::size_t>(index)]);
      return 0;
    }
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace minihost
